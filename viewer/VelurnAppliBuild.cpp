// The two windows and their views.
#include "viewer/VelurnAppli.h"

#include "platform/interface/ListView.h"
#include "viewer/AddOnsRoster.h"
#include "viewer/ButtonPictures.h"
#include "viewer/FrameCountingView.h"
#include "viewer/LoadersRoster.h"
#include "viewer/VelurnLoadWindow.h"
#include "viewer/VelurnWindow.h"
#include "viewer/WorldListView.h"
#include "viewer/WorldsRoster.h"
#include "viewer/render/OpenGLConfigView.h"

namespace {

// Builds the main window and the load window and joins their lists to the application's data.
// BuildMainWindow lays its views out on one grey background and then fits the window around them;
// BuildLoadWindow fills its window with the list of loads. Each of the three lists is first given
// its data and then registered as an observer of it, so that later changes reach it. The button
// pictures recorded from the main window's views are lent by address to the load list.
const uint32 kListFlags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE;

// The union of a view's frame and its children's, in its parent's terms.
BRect frame_with_children(BView* view)
{
  // Starting from the view's own frame means the result is never smaller than the view. Children
  // report frames in the view's coordinates, so the union fits only a view placed at its parent's
  // origin, as the background is.
  BRect all = view->Frame();
  for (int32 i = 0; i < view->CountChildren(); i++)
    all = all | view->ChildAt(i)->Frame();
  return all;
}

}  // namespace

void VelurnAppli::BuildMainWindow(BRect frame)
{
  mainWindow = new VelurnWindow(frame, "Velurn " VELURN_VERSION, B_TITLED_WINDOW_LOOK,
                                B_NORMAL_WINDOW_FEEL, 0, B_CURRENT_WORKSPACE);
  BView* background =
      new BView(mainWindow->Bounds(), "VelurnWindowView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
  background->SetViewColor(200, 200, 200);
  mainWindow->AddChild(background);

  BRect listFrame(5, 5, 84, 94);
  auto* addOnsList = new BListView(listFrame, "ao_loilv", B_SINGLE_SELECTION_LIST,
                                   B_FOLLOW_LEFT | B_FOLLOW_TOP, kListFlags);
  addOnsRoster = new AddOnsRoster(addOnsList, "addOnsRoster", ListOfItems::kVerticalBar);
  addOnsRoster->Show(&fReaders);
  fReaders.Observers().Add(addOnsRoster);
  background->AddChild(addOnsRoster);

  // Height() is bottom minus top, here 89, so the second list starts at 5 + 94 = 99 and, 20
  // taller, ends at 208.
  listFrame.OffsetBy(0, listFrame.Height() + 5);
  listFrame.bottom += 20;
  auto* worldsList = new WorldListView(listFrame, "wr_loilv", B_SINGLE_SELECTION_LIST,
                                       B_FOLLOW_LEFT | B_FOLLOW_TOP, kListFlags);
  worldsRoster = new WorldsRoster(worldsList, "worldsRoster",
                                  ListOfItems::kHorizontalBar | ListOfItems::kVerticalBar);
  worldsRoster->Show(&fWorlds);
  fWorlds.Observers().Add(worldsRoster);
  background->AddChild(worldsRoster);

  openGLView = new FrameCountingView(BRect(90, 0, 409, 239));
  auto* panel =
      new OpenGLConfigView(BRect(90, 245, 409, 324), "OpenGL config", B_FOLLOW_NONE, B_WILL_DRAW);
  background->AddChild(openGLView);
  background->AddChild(panel);
  openGLView->SetConfigView(panel);

  // Measured once the children are in place: the panel alone asks for 409 by 324.
  BRect all = frame_with_children(background);
  mainWindow->ResizeTo(all.Width(), all.Height());
  mainWindow->KeepLayout();
  ButtonPictures::Record(background, buttonPictures);
}

void VelurnAppli::BuildLoadWindow(BRect frame)
{
  // The window avoids the focus, so the first click has to act on its buttons instead of merely
  // activating it.
  loadWindow = new VelurnLoadWindow(
      frame, "Load Window", B_FLOATING_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL,
      B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_WILL_ACCEPT_FIRST_CLICK | B_AVOID_FRONT | B_AVOID_FOCUS,
      B_CURRENT_WORKSPACE);
  // The container reaches one pixel past the right and bottom edges, and B_FOLLOW_ALL_SIDES keeps
  // it so on resizing.
  BRect bounds = loadWindow->Bounds();
  bounds.right += 1;
  bounds.bottom += 1;
  BView* container =
      new BView(bounds, "ld_lovlv", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS);
  container->SetViewColor(200, 200, 200);
  loadersRoster = new LoadersRoster(container, "loadersRoster",
                                    ListOfViews::kHorizontalBar | ListOfViews::kVerticalBar);
  loadersRoster->SetButtonPictures(&buttonPictures);
  loadersRoster->Show(&fLoads);
  fLoads.Observers().Add(loadersRoster);
  loadWindow->AddChild(loadersRoster);
}
