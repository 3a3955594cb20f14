/*
 * Presses keys in a window that shows one red square and checks the scene's camera, the redraw
 * passes and the picture that follow. The fixture shows the scene, and the tests read its camera
 * back under the lock. Each test settles the window after its key presses, so that they are
 * handled before the camera or picture is judged.
 */
#include "RenderTesting.h"

#include "lib/sorvane/pViewSys.h"
#include "platform/graphics/InterfaceDefs.h"

#include <functional>

namespace {

const float kStep = 0.09817477f;

void expect_same_camera(const pViewSys& a, const pViewSys& b, const char* key)
{
  EXPECT_TRUE(a.from.Eq(b.from, 1e-5f)) << "key " << key;
  EXPECT_TRUE(a.n.Eq(b.n, 1e-5f)) << "key " << key;
  EXPECT_TRUE(a.v.Eq(b.v, 1e-5f)) << "key " << key;
  EXPECT_NEAR(a.distance, b.distance, 1e-5f) << "key " << key;
}

}  // namespace

class KeysTest : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    scene = NewScene();
    add_square(scene, add_material(scene, 1, 0, 0), 0.2f, 0.5f);
    finish(scene);
    Show(scene, &modes);
  }

  // Copies the camera under the lock, so a test compares values that later keys leave alone.
  pViewSys Camera()
  {
    pViewSys camera;
    Locked([&] { camera = scene->view; });
    return camera;
  }

  pScene* scene = nullptr;
};

TEST_F(KeysTest, DigitsTurnAndZoomTheCameraAndEachRedraws)
{
  struct Case {
    const char* key;
    std::function<void(pViewSys&)> turn;
  };
  // clang-format off
  const Case cases[] = {
      {"4", [](pViewSys& c) { c.RotateV(-kStep); }},
      {"6", [](pViewSys& c) { c.RotateV(kStep); }},
      {"8", [](pViewSys& c) { c.RotateU(-kStep); }},
      {"2", [](pViewSys& c) { c.RotateU(kStep); }},
      {"1", [](pViewSys& c) { c.RotateN(-kStep); }},
      {"3", [](pViewSys& c) { c.RotateN(kStep); }},
      {"7", [](pViewSys& c) { c.Zoom(0.06f); }},
      {"9", [](pViewSys& c) { c.Zoom(-0.06f); }},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Starts from the camera as the keys before left it, so the turns add up over the cases.
    pViewSys expected = Camera();
    c.turn(expected);
    // Passes still due from earlier must end before the count is taken, or one of them would pass
    // for this key's redraw.
    SettleView();
    int32 before = view->Passes();
    PressKey(c.key);
    ASSERT_TRUE(platform::headless::Settle(window));
    expect_same_camera(Camera(), expected, c.key);
    EXPECT_TRUE(view->WaitForPasses(before)) << "key " << c.key;
  }
}

TEST_F(KeysTest, OtherKeysAreIgnored)
{
  pViewSys before = Camera();
  int32 passes = view->Passes();
  for (const char* key : {"5", "0", "a", "+"})
    PressKey(key);
  ASSERT_TRUE(platform::headless::Settle(window));
  Locked([&] {
    EXPECT_EQ(view->Passes(), passes);
    EXPECT_FALSE(view->RedrawPending());
  });
  expect_same_camera(Camera(), before, "5");
}

// The window handles the key before the camera is read: a pass still
// pending from the keys before would otherwise end the wait for the
// redraw while Escape is still in the queue.
TEST_F(KeysTest, EscapeGivesBackTheFirstPicturesCamera)
{
  // Framing moves the camera off the distance of 1.5, so Escape can't pass by merely restoring
  // that value.
  Locked([&] { view->FrameScene(scene); });
  pViewSys initial = Camera();
  ASSERT_NE(initial.distance, 1.5f);
  for (const char* key : {"4", "4", "8", "1", "7", "7"})
    PressKey(key);
  ASSERT_TRUE(platform::headless::Settle(window));
  // Without a real move first, the check after Escape would prove nothing.
  EXPECT_FALSE(Camera().from.Eq(initial.from, 1e-3f));
  SettleView();
  int32 before = view->Passes();
  const char escape[] = {B_ESCAPE, 0};
  PressKey(escape);
  ASSERT_TRUE(platform::headless::Settle(window));
  expect_same_camera(Camera(), initial, "escape");
  EXPECT_TRUE(view->WaitForPasses(before));
}

// Zooming out shrinks the square on the screen.
TEST_F(KeysTest, TheCameraMovesThePicture)
{
  auto image = Shot();
  EXPECT_RGB(image, 160, 120 - 80, kRed);
  // With the press below, eleven steps of 0.06 take the distance from 1.5 to 2.16; the square's
  // edge shrinks from about 80 pixels off the middle to about 53.
  for (int32 i = 0; i < 10; i++)
    PressKey("7");
  ASSERT_TRUE(platform::headless::Settle(window));
  image = Redrawn([&] { PressKey("7"); });
  EXPECT_RGB(image, 160, 120, kRed);
  EXPECT_RGB(image, 160, 120 - 80, kBlue);
}
