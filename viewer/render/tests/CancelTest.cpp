#include "RenderTesting.h"

#include "viewer/render/SceneGeometry.h"

#include <atomic>

// Once the drawing is cancelled (the view is going away, a snapshot is out
// of time) a pass compiles and draws nothing more: the frame is the
// background alone, whatever was compiled before.
TEST_F(RenderTest, ACancelledViewDrawsNothingMore)
{
  pScene* scene = NewScene(0, 0, 1);
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.5f, 40);
  add_square(scene, add_material(scene, 0, 1, 0), 0.1f, 0.2f);
  finish(scene);
  auto image = Redrawn([&] { Locked([&] { view->SetScene(scene, &modes); }); });
  ASSERT_GT(count_rgb(image, kViewRect, kRed), 1000);
  view->CancelDrawing();
  EXPECT_TRUE(view->DrawingCancelled());
  image = Redrawn([&] { Locked([&] { view->SetScene(scene, &modes); }); });
  EXPECT_EQ(count_rgb(image, kViewRect, kBlue), 320 * 240);
}

// The compile looks at the flag as it goes: set, the object stays
// incomplete and draws nothing, and is compiled again when next asked.
TEST_F(RenderTest, ACompileCutShortLeavesAnIncompleteObjectCompiledAgainLater)
{
  pScene* scene = NewScene(0, 0, 1);
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.5f, 100);
  finish(scene);
  std::atomic<bool> cancel{true};
  Locked([&] {
    view->LockGL();
    ObjectGeometry cut(*scene->objects[0], &cancel);
    EXPECT_FALSE(cut.Complete());
    cancel = false;
    ObjectGeometry whole(*scene->objects[0], &cancel);
    EXPECT_TRUE(whole.Complete());

    SceneGeometry geometry;
    geometry.Cancel();
    EXPECT_FALSE(geometry.Find(*scene, 0).Complete());
    EXPECT_FALSE(geometry.Find(*scene, 0).Complete()) << "compiled again, and cut short again";
    geometry.Clear();
    view->UnlockGL();
  });
}
