/*
 * Draws one load as a row: its name, two buttons, a status bar and the rate. The row keeps no
 * progress of its own; Refresh takes a copy of the job's state and compares its counters with
 * those last shown, then either updates the bar and buttons or turns the row into a failure text.
 * Reports that arrive between two refreshes therefore collapse into the latest one. Once a failure
 * is shown, progress is not drawn again while the state says so.
 */
#include "viewer/LoaderItem.h"

#include "platform/app/Message.h"
#include "platform/interface/Font.h"
#include "platform/interface/Picture.h"
#include "platform/interface/PictureButton.h"
#include "platform/interface/StatusBar.h"
#include "platform/interface/StringView.h"
#include "viewer/ButtonPictures.h"
#include "viewer/LoadJob.h"
#include "viewer/VelurnMessages.h"
#include "viewer/lists/ListOfViews.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// A new message for a button, which takes it.
BMessage* loader_message(uint32 what, LoaderItem* item)
{
  BMessage* message = new BMessage(what);
  message->AddPointer(kLoaderItemField, item);
  return message;
}

void copy_text(char* to, size_t size, const std::string& text)
{
  // Text too long for the buffer is cut and still terminated; the "%s" keeps a percent sign in the
  // text from being read as a format.
  std::snprintf(to, size, "%s", text.c_str());
}

}  // namespace

LoaderItem::LoaderItem(LoadJob* job, uint32 resizingMode, uint32 flags)
    : LovItem(BRect(0, 0, 100, 50), nullptr, resizingMode, flags), fJob(job)
{
  // The name points into this local copy, which has to live until BuildControls returns.
  entry_ref ref = job->GetRef();
  const char* name = ref.name != nullptr ? ref.name : "";
  SetName(name);
  timeText[0] = '\0';
  rateText[0] = '\0';
  barText[0] = '\0';
  BuildControls(name);
}

LoaderItem::~LoaderItem() = default;

void LoaderItem::BuildControls(const char* name)
{
  BFont font;
  GetFont(&font);
  BRect frame(0, 0, font.StringWidth(name) + 2, font.Size() + 1);
  frame.OffsetBy(2, 4);
  label =
      new BStringView(frame, (std::string(name) + "_label").c_str(), name, ResizingMode(), Flags());
  AddChild(label);

  float below = label->Frame().bottom;
  frame.Set(0, 0, 19, 15);
  playButton = new BPictureButton(frame.OffsetByCopy(2, below + 8), "bPlay", nullptr, nullptr,
                                  loader_message(PLAY_LOADER, this), B_TWO_STATE_BUTTON,
                                  B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
  // Disabled until ShowButtons sees that the job's thread has begun.
  playButton->SetEnabled(false);
  AddChild(playButton);

  stopButton =
      new BPictureButton(frame.OffsetByCopy(playButton->Frame().right + 1, below + 8), "bStop",
                         nullptr, nullptr, loader_message(STOP_LOADER, this), B_ONE_STATE_BUTTON,
                         B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
  AddChild(stopButton);

  // Across the row, play spans 2 to 21, stop 22 to 41, and the bar begins at 49 and is given a
  // width of 150.
  frame.Set(0, 0, 150, 20);
  frame.OffsetBy(stopButton->Frame().right + 8, below + 2);
  statusBar = new BStatusBar(frame, (std::string(name) + "_sbar").c_str());
  statusBar->SetBarHeight(kBarHeight);
  AddChild(statusBar);

  // The right end of the bar's top strip, wide enough for the longest time text expected;
  // ShowProgress clears it before each new text.
  timeArea = statusBar->Bounds();
  timeArea.left = timeArea.right - be_plain_font->StringWidth("9 h 99 min 99 s") - 2;
  timeArea.bottom = timeArea.top + 12;

  BRect all = ChildAt(0)->Frame();
  for (int32 i = 1; i < CountChildren(); i++)
    all = all | ChildAt(i)->Frame();
  all.bottom += 5;
  ResizeTo(all.Width() + 4, all.Height() + 6);
}

void LoaderItem::SetButtonPictures(const ButtonPictures::Set& pictures)
{
  using namespace ButtonPictures;
  // Off is the released button and shows play; on is the pressed one and shows pause, as the load
  // is then running.
  playButton->SetEnabledOff(pictures[kPlay].get());
  playButton->SetEnabledOn(pictures[kPause].get());
  playButton->SetDisabledOff(pictures[kDisabled + kPlay].get());
  playButton->SetDisabledOn(pictures[kDisabled + kPause].get());
  stopButton->SetEnabledOff(pictures[kStop].get());
  stopButton->SetEnabledOn(pictures[kStop].get());
  stopButton->SetDisabledOff(pictures[kDisabled + kStop].get());
  stopButton->SetDisabledOn(pictures[kDisabled + kStop].get());
}

void LoaderItem::AttachedToWindow()
{
  // The bar counts from 0 to 1, so a report's fraction can be used as it is.
  statusBar->SetMaxValue(1.0f);
  BView* container = Parent();
  // The row sits in a container whose parent is the list; under any other parent the cast gives
  // null and the colour stays.
  if (auto* roster = dynamic_cast<ListOfViews*>(container ? container->Parent() : nullptr))
    SetViewColor(roster->RowColourOf(this));
  playButton->SetValue(0);
  if (container != nullptr)
    ResizeTo(container->Bounds().Width(), Bounds().Height());
  LovItem::AttachedToWindow();
  // Catches up with whatever the job reported before the row was in a window.
  Refresh();
}

void LoaderItem::SetViewColor(rgb_color colour)
{
  // The children get the colour too, since ShowProgress erases the old time with the status bar's
  // own view colour.
  LovItem::SetViewColor(colour);
  statusBar->SetViewColor(colour);
  label->SetViewColor(colour);
}

void LoaderItem::Draw(BRect)
{
  DrawRate(true);
}

void LoaderItem::Refresh()
{
  LoadState state = fJob->State();
  // Any change to the state raises its version, so an equal one means there is nothing to redraw.
  if (state.version == fVersion)
    return;
  fVersion = state.version;
  if (state.failureShown) {
    ShowFailure(state);
    return;
  }
  ShowProgress(state);
  ShowButtons(state);
}

// Pressed while the load runs; both disabled once it is stopped or
// processes, the play button until its thread has begun.
void LoaderItem::ShowButtons(const LoadState& state)
{
  bool steerable = !state.stopping && state.processingStarts == 0;
  int32 pressed = state.running ? 1 : 0;
  if (playButton->Value() != pressed)
    playButton->SetValue(pressed);
  if (playButton->IsEnabled() != (steerable && state.started))
    playButton->SetEnabled(steerable && state.started);
  if (stopButton->IsEnabled() != steerable)
    stopButton->SetEnabled(steerable);
  if (state.stopping && stopButton->Value() != 0)
    stopButton->SetValue(0);
}

// The reports since the row last showed one: the last of them, with the
// bar turned red and started again if the processing began meanwhile.
void LoaderItem::ShowProgress(const LoadState& state)
{
  if (state.reports == fReports)
    return;
  fReports = state.reports;
  copy_text(barText, sizeof(barText), state.bar);
  copy_text(timeText, sizeof(timeText), state.time);
  if (state.reportLoading)
    copy_text(rateText, sizeof(rateText), state.rate);
  // The count is compared, not the fraction: the report with fraction 0 may already have been
  // replaced by a later one when the row refreshes.
  if (state.processingStarts != fProcessingStarts) {
    fProcessingStarts = state.processingStarts;
    statusBar->SetBarColor(make_color(255, 0, 0));
    statusBar->Reset();
    // Reset also puts the maximum back to 100.
    statusBar->SetMaxValue(1.0f);
  }
  statusBar->SetHighColor(statusBar->ViewColor());
  statusBar->FillRect(timeArea);
  statusBar->SetHighColor(0, 0, 0);
  statusBar->SetLowColor(statusBar->ViewColor());
  // Update adds to the current value, so it gets the difference: from 0.25 to a report of 0.4 it
  // is given 0.15.
  statusBar->Update(state.fraction - statusBar->CurrentValue(), barText, timeText);
  loadingPhase = state.loading;
  // The last loading report has reportLoading true but loading already false, so this call erases
  // the rate without drawing it again.
  DrawRate(state.reportLoading);
  Flush();
}

// The row turns into the reason the file could not be read.
void LoaderItem::ShowFailure(const LoadState& state)
{
  // A second pass would reset the bar and the buttons again for a reason already on show.
  if (fFailureShown)
    return;
  fFailureShown = true;
  statusBar->SetBarColor(make_color(255, 0, 0));
  statusBar->Reset();
  // The whole reason shows: the bar and the row grow to hold it, and the
  // list scrolls (or the window widens) to it.
  float wanted = std::ceil(statusBar->StringWidth(state.failure.c_str())) + 6;
  // A reason 210.3 wide wants 211 + 6 = 217; a bar 150 wide then grows by 67, and the row by the
  // same amount.
  if (wanted > statusBar->Bounds().Width()) {
    float grow = wanted - statusBar->Bounds().Width();
    statusBar->ResizeBy(grow, 0);
    ResizeBy(grow, 0);
  }
  statusBar->SetText(state.failure.c_str());
  playButton->SetEnabled(false);
  playButton->SetValue(0);
  stopButton->SetEnabled(true);
  copy_text(rateText, sizeof(rateText), "");
  // With this false, the Draw that follows Invalidate clears the rate and writes none.
  loadingPhase = false;
  Invalidate();
}

void LoaderItem::DrawRate(bool erase)
{
  BRect b = Bounds();
  b.right -= 2;
  b.top += 2;
  float size = be_plain_font->Size();
  SetFont(be_plain_font);
  if (erase) {
    // The cleared area has a fixed width rather than that of the new text, so a shorter rate
    // leaves no remains of a longer one.
    SetHighColor(ViewColor());
    FillRect(BRect(b.right - be_plain_font->StringWidth("9 h 99 min 99 s"), b.top, b.right,
                   b.top + size));
  }
  if (loadingPhase) {
    SetHighColor(0, 0, 0);
    SetLowColor(ViewColor());
    DrawString(rateText, BPoint(b.right - be_plain_font->StringWidth(rateText), b.top + size));
  }
}
