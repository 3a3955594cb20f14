/*
 * Checks the view tree on the headless display: hooks, coordinates, following edges, input, focus,
 * redraws and dropped refs. In most tests LogViews append "name what" entries to one journal that
 * the test owns and then compares with the list it expects. Changes to the tree and the focus of a
 * running window are made with the window locked, while input is queued for the window's own
 * thread, so a test calls Settle before it reads the journal or the draw counts. The journal has
 * no lock of its own and relies on that order.
 */
#include "TestWindow.h"

#include "platform/app/Message.h"
#include "platform/display/Surface.h"

#include <string>
#include <vector>

using platform::headless::Settle;

namespace {

// Logs its hooks into a shared journal.
class LogView : public BView {
public:
  // The journal is borrowed and must outlive the view, so tests declare it before the window.
  // B_FRAME_EVENTS is in the default flags because FrameResized is not called without it.
  LogView(BRect frame, const char* name, std::vector<std::string>* log,
          uint32 mode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS)
      : BView(frame, name, mode, flags), fLog(log)
  {
  }

  void AttachedToWindow() override { Note("attached"); }
  void AllAttached() override { Note("all attached"); }
  void DetachedFromWindow() override { Note("detached"); }
  void Draw(BRect update) override
  {
    // Draws are counted and kept out of the journal, so a redraw at any moment does not upset the
    // expected lists.
    draws++;
    lastUpdate = update;
  }
  void MouseDown(BPoint where) override
  {
    int32 buttons = -1;
    // The hook gets only the point; the buttons have to be read from the message the window is
    // handling at the moment.
    Window()->CurrentMessage()->FindInt32("buttons", &buttons);
    Note("down " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)) + " buttons "
         + std::to_string(buttons));
  }
  void MouseUp(BPoint) override { Note("up"); }
  void KeyDown(const char* bytes, int32 numBytes) override
  {
    Note("key " + std::string(bytes, size_t(numBytes)));
  }
  void FrameResized(float width, float height) override
  {
    Note("resized " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
  }
  void WindowActivated(bool active) override { Note(active ? "active" : "inactive"); }
  void MessageReceived(BMessage* message) override
  {
    // A view that does not handle drops leaves the message to BView, which passes it on up to the
    // window.
    if (message->what == B_REFS_RECEIVED && handleDrops) {
      Note("refs");
      return;
    }
    BView::MessageReceived(message);
  }

  int draws = 0;
  BRect lastUpdate;
  bool handleDrops = false;

private:
  void Note(const std::string& what) { fLog->push_back(std::string(Name()) + " " + what); }

  std::vector<std::string>* fLog;
};

// The last stop for a drop that no view took. It goes by the "refs" field and not by the message's
// code.
class DropWindow : public BWindow {
public:
  explicit DropWindow(std::vector<std::string>* log)
      : BWindow(BRect(0, 0, 99, 99), "drops", B_TITLED_WINDOW, B_NOT_RESIZABLE), fLog(log)
  {
  }
  void MessageReceived(BMessage* message) override
  {
    if (message->HasRef("refs"))
      fLog->push_back("window refs");
  }

private:
  std::vector<std::string>* fLog;
};

// For tests that care about one entry and not about what else the journal holds.
bool has(const std::vector<std::string>& log, const std::string& entry)
{
  return std::find(log.begin(), log.end(), entry) != log.end();
}

}  // namespace

// The subtree is built before it joins the window, so inner already has a parent but no window,
// and one AddChild must attach both views.
TEST(View, TreeHooksAndLookupByName)
{
  std::vector<std::string> log;
  TestWindow w;
  // The window's activation is handled on its own thread: before the views
  // join it, so that only this thread writes the journal.
  ASSERT_TRUE(platform::headless::Settle(w.window));
  // Inner covers 5 to 20 of outer on both axes, so (10, 10) below finds inner, the deepest view
  // there, and (30, 30) finds only outer.
  LogView* outer = new LogView(BRect(0, 0, 49, 49), "outer", &log);
  LogView* inner = new LogView(BRect(5, 5, 20, 20), "inner", &log);
  outer->AddChild(inner);
  EXPECT_EQ(inner->Parent(), outer);
  EXPECT_EQ(inner->Window(), nullptr);
  w.Locked([&] { w.window->AddChild(outer); });
  // AttachedToWindow runs from the parent down, AllAttached from the children up, so in the latter
  // a view's children are already done.
  std::vector<std::string> expected = {"outer attached", "inner attached", "inner all attached",
                                       "outer all attached"};
  EXPECT_EQ(log, expected);
  w.Locked([&] {
    // A view added straight to the window reports no parent, although it is attached.
    EXPECT_EQ(outer->Parent(), nullptr);
    EXPECT_EQ(inner->Window(), w.window);
    EXPECT_EQ(w.window->FindView("inner"), inner);
    EXPECT_EQ(outer->FindView("outer"), outer);
    EXPECT_EQ(w.window->FindView("nothing"), nullptr);
    EXPECT_EQ(w.window->FindView(BPoint(10, 10)), inner);
    EXPECT_EQ(w.window->FindView(BPoint(30, 30)), outer);
    log.clear();
    // Removing the view gives it back to the caller, which deletes it at the end; inner goes with
    // its parent.
    EXPECT_TRUE(w.window->RemoveChild(outer));
  });
  expected = {"outer detached", "inner detached"};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(inner->Window(), nullptr);
  delete outer;
}

TEST(View, CoordinatesConvertThroughParentsScrollingAndScreen)
{
  TestWindow w(BRect(100, 200, 299, 349));
  BView* outer = new BView(BRect(10, 20, 109, 119), "outer", B_FOLLOW_NONE, 0);
  BView* inner = new BView(BRect(5, 5, 54, 54), "inner", B_FOLLOW_NONE, 0);
  outer->AddChild(inner);
  w.Locked([&] {
    w.window->AddChild(outer);
    // The offsets add up: (1, 2) + (5, 5) + (10, 20) = (16, 27) in the window, and the window's
    // corner at (100, 200) makes that (116, 227) on the screen.
    EXPECT_EQ(inner->ConvertToWindow(BPoint(1, 2)), BPoint(16, 27));
    EXPECT_EQ(inner->ConvertToScreen(BPoint(1, 2)), BPoint(116, 227));
    EXPECT_EQ(inner->ConvertFromScreen(BPoint(116, 227)), BPoint(1, 2));
    EXPECT_EQ(inner->ConvertToParent(BRect(0, 0, 9, 9)), BRect(5, 5, 14, 14));
    // Scrolling moves the bounds' origin and not the frame. Children shift the other way, so the y
    // of 27 becomes 27 - 30 = -3, above the window's top edge.
    outer->ScrollTo(BPoint(0, 30));
    EXPECT_EQ(outer->Bounds(), BRect(0, 30, 99, 129));
    EXPECT_EQ(inner->ConvertToWindow(BPoint(1, 2)), BPoint(16, -3));
    EXPECT_EQ(w.window->ConvertToScreen(BPoint(0, 0)), BPoint(100, 200));
  });
}

// An edge that follows right or bottom keeps its distance from that side: the right edge at 29
// moves by 20 to 49. Centred views move by half the growth, here 10 and 5. No window is needed,
// since the frames change within ResizeBy itself.
TEST(View, ResizingModesMoveTheFollowingEdges)
{
  struct Case {
    const char* name;
    uint32 mode;
    BRect after;
  };
  // A child at (10, 10, 29, 29) of a parent that grows by 20 x 10.
  const Case cases[] = {
      {"none", B_FOLLOW_NONE, BRect(10, 10, 29, 29)},
      {"left top", B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29)},
      {"right bottom", B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(30, 20, 49, 39)},
      {"all sides", B_FOLLOW_ALL_SIDES, BRect(10, 10, 49, 39)},
      {"left right", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, BRect(10, 10, 49, 29)},
      {"centred", B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(20, 15, 39, 34)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
    // The child is on the heap because its parent, a local, deletes it at the end of each round.
    BView* child = new BView(BRect(10, 10, 29, 29), "child", c.mode, 0);
    parent.AddChild(child);
    parent.ResizeBy(20, 10);
    EXPECT_EQ(child->Frame(), c.after);
  }
}

TEST(View, FrameResizedArrivesInTheWindowThread)
{
  std::vector<std::string> log;
  TestWindow w;
  LogView* view = new LogView(BRect(0, 0, 19, 19), "v", &log);
  w.Locked([&] {
    w.window->AddChild(view);
    // Drops the entries from attaching. The lock is held throughout, so the window's thread cannot
    // deliver the resize before the journal is checked.
    log.clear();
    // Sizes are right minus left, so 39 by 9 covers 40 by 10 pixels.
    view->ResizeTo(39, 9);
    EXPECT_TRUE(log.empty()) << "frame hooks are delivered later";
  });
  ASSERT_TRUE(Settle(w.window));
  EXPECT_TRUE(has(log, "v resized 39x9"));
}

TEST(View, MouseKeysAndActivationReachTheRightView)
{
  std::vector<std::string> log;
  TestWindow w;
  LogView* left = new LogView(BRect(0, 0, 49, 49), "left", &log);
  LogView* right = new LogView(BRect(50, 0, 99, 49), "right", &log);
  w.Locked([&] {
    w.window->AddChild(left);
    w.window->AddChild(right);
  });
  // The window's activation must be through before the journal is cleared, or its entries would
  // turn up among those of the input.
  ASSERT_TRUE(Settle(w.window));
  log.clear();
  using namespace platform::headless;
  // Right starts at x = 50, so the window's (60, 7) is its own (10, 7).
  MouseDown(w.window, BPoint(60, 7), B_SECONDARY_MOUSE_BUTTON);
  // This point lies over left, yet the release goes to right, the view that got the press.
  MouseUp(w.window, BPoint(5, 7));
  // No view has the focus yet, so this key leaves no entry. The Settle after it keeps it from
  // being handled only once right has the focus.
  Key(w.window, "4");
  ASSERT_TRUE(Settle(w.window));
  w.Locked([&] { right->MakeFocus(); });
  Key(w.window, "\x1b");
  KeyDown(w.window, "8", B_SHIFT_KEY);
  // Read without a Settle: the modifiers are expected to hold as soon as KeyDown returns.
  EXPECT_EQ(modifiers() & B_SHIFT_KEY, uint32(B_SHIFT_KEY));
  // Activation goes to both views in the order they were added, with or without the focus; only
  // keys depend on it.
  Activate(w.window, false);
  ASSERT_TRUE(Settle(w.window));
  std::vector<std::string> expected = {"right down 10,7 buttons 2",
                                       "right up",
                                       "right key \x1b",
                                       "right key 8",
                                       "left inactive",
                                       "right inactive"};
  EXPECT_EQ(log, expected);
  w.Locked([&] {
    EXPECT_TRUE(right->IsFocus());
    left->MakeFocus();
    EXPECT_FALSE(right->IsFocus());
    EXPECT_EQ(w.window->CurrentFocus(), left);
  });
}

TEST(View, OnlyInvalidViewsRedrawAndAnIdleWindowPresentsNothing)
{
  std::vector<std::string> log;
  TestWindow w;
  LogView* a = new LogView(BRect(0, 0, 49, 49), "a", &log);
  LogView* b = new LogView(BRect(50, 0, 99, 49), "b", &log);
  w.Locked([&] {
    w.window->AddChild(a);
    w.window->AddChild(b);
  });
  ASSERT_TRUE(Settle(w.window));
  // Counts are compared with this baseline, since the number of draws while the window opens is
  // not fixed by the test.
  int aDraws = a->draws;
  int bDraws = b->draws;
  int32 presents = w.window->Surface()->presentCount;
  // A message handled with nothing invalid draws and presents nothing; the
  // headless display has no timers, so nothing else can come.
  ASSERT_TRUE(Settle(w.window));
  EXPECT_EQ(a->draws, aDraws);
  EXPECT_EQ(w.window->Surface()->presentCount, presents);
  // The update rectangle arrives in b's own coordinates, and a, its neighbour, must not be drawn
  // along with it.
  w.Locked([&] { b->Invalidate(BRect(5, 5, 9, 9)); });
  ASSERT_TRUE(Settle(w.window));
  EXPECT_EQ(a->draws, aDraws);
  EXPECT_EQ(b->draws, bDraws + 1);
  EXPECT_EQ(b->lastUpdate, BRect(5, 5, 9, 9));
  EXPECT_EQ(w.window->Surface()->presentCount, presents + 1);
}

TEST(View, DropsGoToTheViewUnderThePointThenUpToTheWindow)
{
  std::vector<std::string> log;
  DropWindow* window = new DropWindow(&log);
  LogView* catcher = new LogView(BRect(0, 0, 49, 99), "catcher", &log);
  catcher->handleDrops = true;
  LogView* passer = new LogView(BRect(50, 0, 99, 99), "passer", &log);
  // The window is not running yet, so its views are added without locking it.
  window->AddChild(catcher);
  window->AddChild(passer);
  window->Show();
  ASSERT_TRUE(Settle(window));
  log.clear();
  entry_ref ref(1, 2, "model.3ds");
  platform::headless::DropRefs(window, BPoint(10, 10), {ref});
  // This drop hits passer, which logs nothing and hands it on, so the second entry comes from the
  // window. Shift is still reported at the end of the test.
  platform::headless::DropRefs(window, BPoint(70, 10), {ref}, B_SHIFT_KEY);
  ASSERT_TRUE(Settle(window));
  std::vector<std::string> expected = {"catcher refs", "window refs"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(modifiers() & B_SHIFT_KEY);
  ASSERT_TRUE(window->Lock());
  window->Quit();
}
