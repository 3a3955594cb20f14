#include "RenderTesting.h"

#include <atomic>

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

  // Waits a while and answers whether no further pass came.
  bool NoPassAfter(int32 passes) { return !view->WaitForPasses(passes, 300000); }

  // Requests a redraw as a key does, on the calling thread.
  void Request() { view->KeyDown("6", 1); }

  pScene* scene = nullptr;
};

TEST_F(RenderThreadTest, RequestsMadeBeforeAPassStartsCostThatOnePass)
{
  int32 before = view->Passes();
  Locked([&] {
    for (int32 i = 0; i < 20; i++)
      Request();
  });
  EXPECT_TRUE(view->WaitForPasses(before));
  EXPECT_TRUE(NoPassAfter(before + 1));
}

TEST_F(RenderThreadTest, RequestsMadeDuringAPassCostOneFurtherPass)
{
  int32 before = view->Passes();
  view->duringPass = [&](int32 pass) {
    if (pass == before) {
      for (int32 i = 0; i < 10; i++)
        Request();
    }
  };
  Locked([&] { Request(); });
  EXPECT_TRUE(view->WaitForPasses(before + 1));
  EXPECT_TRUE(NoPassAfter(before + 2));
  view->duringPass = nullptr;
}

TEST_F(RenderThreadTest, DetachingWaitsForThePassInProgressAndEndsTheThread)
{
  EXPECT_GE(find_thread("renderer"), 0);
  std::atomic<bool> inPass{false};
  std::atomic<bool> passEnded{false};
  view->duringPass = [&](int32) {
    inPass = true;
    snooze(200000);
    passEnded = true;
  };
  Locked([&] { Request(); });
  while (!inPass)
    snooze(1000);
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
    Request();
    snooze(50000);
    window->RemoveChild(view);
  });
  EXPECT_LT(find_thread("renderer"), 0);
  // Attached again, it draws again.
  int32 before = view->Passes();
  Locked([&] {
    window->AddChild(view);
    view->SetScene(scene, &modes);
  });
  EXPECT_TRUE(view->WaitForPasses(before));
}

TEST_F(RenderThreadTest, QuittingTheWindowWhileAPassWaitsForItEndsTheThread)
{
  ASSERT_TRUE(window->Lock());
  Request();
  snooze(50000);
  window->Quit();
  EXPECT_LT(find_thread("renderer"), 0);
  window = nullptr;
}
