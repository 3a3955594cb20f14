#include "RenderTesting.h"

#include <atomic>
#include <future>

class RenderThreadTest : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    scene = NewScene();
    add_square(scene, add_material(scene, 1, 0, 0), 0, 0.5f);
    finish(scene);
    Show(scene, &modes);
  }

  // With the window locked no pass is under way: so many passes so far, and
  // no request left for another.
  void ExpectPassesAndNoneOwed(int32 passes)
  {
    Locked([&] {
      EXPECT_EQ(view->Passes(), passes);
      EXPECT_FALSE(view->RedrawPending());
    });
  }

  // Requests a redraw as a key does, on the calling thread.
  void Request() { view->KeyDown("6", 1); }

  pScene* scene = nullptr;
};

TEST_F(RenderThreadTest, RequestsMadeBeforeAPassStartsCostThatOnePass)
{
  int32 before = view->Passes();
  Locked([&] {
    EXPECT_FALSE(view->RedrawPending());
    for (int32 i = 0; i < 20; i++)
      Request();
    EXPECT_TRUE(view->RedrawPending());
  });
  EXPECT_TRUE(view->WaitForPasses(before));
  ExpectPassesAndNoneOwed(before + 1);
}

TEST_F(RenderThreadTest, RequestsMadeDuringAPassCostOneFurtherPass)
{
  int32 before = view->Passes();
  Locked([&] {
    view->duringPass = [&](int32 pass) {
      if (pass == before) {
        for (int32 i = 0; i < 10; i++)
          Request();
      }
    };
    Request();
  });
  EXPECT_TRUE(view->WaitForPasses(before + 1));
  ExpectPassesAndNoneOwed(before + 2);
  Locked([&] { view->duringPass = nullptr; });
}

// A pass holds the window: detaching the view, which takes the window,
// begins while the pass is still drawing and ends after it.
TEST_F(RenderThreadTest, DetachingWaitsForThePassInProgressAndEndsTheThread)
{
  EXPECT_GE(find_thread("renderer"), 0);
  std::promise<void> inPass;
  std::promise<void> detaching;
  std::shared_future<void> detachingAsked = detaching.get_future().share();
  std::atomic<bool> passEnded{false};
  Locked([&] {
    view->duringPass = [&](int32) {
      if (passEnded)
        return;
      inPass.set_value();
      detachingAsked.wait();
      passEnded = true;
    };
    Request();
  });
  inPass.get_future().wait();
  EXPECT_EQ(window->LockWithTimeout(0), B_WOULD_BLOCK) << "the pass holds the window";
  detaching.set_value();
  Locked([&] { window->RemoveChild(view); });
  EXPECT_TRUE(passEnded);
  EXPECT_LT(find_thread("renderer"), 0);
  delete view;
  view = nullptr;
}

// The thread waits for the window while the window's own thread detaches
// the view: detaching must not wait for it for ever.
TEST_F(RenderThreadTest, DetachingWhileTheThreadWaitsForTheWindowDoesNotDeadlock)
{
  Locked([&] {
    int32 waits = view->WindowWaits();
    Request();
    EXPECT_TRUE(view->WaitForWindowWaits(waits));
    window->RemoveChild(view);
  });
  EXPECT_LT(find_thread("renderer"), 0);
  // Attached again, it draws again.
  int32 before = 0;
  Locked([&] {
    before = view->Passes();
    window->AddChild(view);
    view->SetScene(scene, &modes);
  });
  EXPECT_TRUE(view->WaitForPasses(before));
}

TEST_F(RenderThreadTest, QuittingTheWindowWhileAPassWaitsForItEndsTheThread)
{
  ASSERT_TRUE(window->Lock());
  int32 waits = view->WindowWaits();
  Request();
  EXPECT_TRUE(view->WaitForWindowWaits(waits));
  window->Quit();
  EXPECT_LT(find_thread("renderer"), 0);
  window = nullptr;
}
