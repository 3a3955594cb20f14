// A big world drawn from its simplified copy while the view moves, with
// real OpenGL.
#include "RenderTesting.h"
#include "TextureFixtures.h"

#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"
#include "platform/interface/Control.h"
#include "platform/storage/Entry.h"
#include "platform/support/Autolock.h"
#include "viewer/render/TextureCache.h"
#include "viewer/render/tests/SphereScene.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using State = SimplifiedWorld::State;

// Pixels whose colour is off by more than a few steps.
int32 differing(const platform::headless::Image& a, const platform::headless::Image& b)
{
  int32 count = 0;
  for (int32 y = 0; y <= int32(kViewRect.bottom); y++) {
    for (int32 x = 0; x <= int32(kViewRect.right); x++) {
      rgb_color p = a.At(x, y), q = b.At(x, y);
      int32 d = std::abs(p.red - q.red) + std::abs(p.green - q.green) + std::abs(p.blue - q.blue);
      count += d > 24 ? 1 : 0;
    }
  }
  return count;
}

}  // namespace

// 160,000 triangles in 4 materials, above a budget lowered to 1000; the
// delay is long enough that a loaded machine still draws a move in it.
class SimplifiedViewTest : public RenderTest {
protected:
  static constexpr bigtime_t kDelay = 1500000;

  void SetUp() override
  {
    RenderTest::SetUp();
    scenes.emplace_back(sphere_scene(200, 400, 50));
    sphere = scenes.back().get();
    modes.culling = RenderModes::kCullCounterClockwise;
    Locked([&] {
      view->SetSettleDelay(kDelay);
      SimplifySettings settings;
      settings.targetTriangles = 4000;
      view->Simplified().SetSettings(settings);
    });
  }

  State StateNow()
  {
    State state = State::kNone;
    Locked([&] { state = view->Simplified().GetState(); });
    return state;
  }

  // Passes, asked for without moving, until the copy is no longer building.
  State WaitForCopy()
  {
    bigtime_t deadline = system_time() + 20000000;
    while (StateNow() == State::kBuilding && system_time() < deadline) {
      snooze(20000);
      Change([](RenderModes&) {});
    }
    SettleView();
    return StateNow();
  }

  // The frame of a key, and whether it was drawn from the copy.
  platform::headless::Image Key(const char* key, bool* simplified)
  {
    platform::headless::Image image = Redrawn([&] { PressKey(key); });
    Locked([&] { *simplified = view->LastPassSimplified(); });
    return image;
  }

  pScene* sphere = nullptr;
};

TEST_F(SimplifiedViewTest, MovesDrawTheCopyAndTheWholeWorldComesBackAfterTheDelay)
{
  Locked([&] { view->Simplified().SetBudget(1000); });
  Show(sphere, &modes);
  ASSERT_EQ(WaitForCopy(), State::kReady);
  Locked([&] {
    EXPECT_LE(view->Simplified().Triangles(), 8000);
    // Indices twice, points, chunks.
    EXPECT_GT(view->Simplified().Bytes(), size_t(view->Simplified().Triangles()) * 24);
    EXPECT_LT(view->Simplified().Bytes(), size_t(view->Simplified().Triangles()) * 64);
  });
  platform::headless::Image whole = Shot();

  bool simplified = false;
  Key("6", &simplified);
  EXPECT_TRUE(simplified);
  int32 before = view->Passes();
  bigtime_t moved = system_time();
  platform::headless::Image back = Key("4", &simplified);
  EXPECT_TRUE(simplified) << "a move within the delay draws the copy again";
  const int32 pixels = 320 * 240;
  EXPECT_LT(differing(back, whole), pixels / 50) << "the copy looks like the world";
  EXPECT_GT(differing(back, whole), 0) << "and is another picture";

  // The pass after the delay, asked by nobody, draws the whole world.
  ASSERT_TRUE(view->WaitForPasses(before + 1, 3 * kDelay));
  bigtime_t settled = system_time();
  SettleView();
  Locked([&] { EXPECT_FALSE(view->LastPassSimplified()); });
  EXPECT_GE(settled - moved, kDelay);
  EXPECT_LT(differing(Shot(), whole), pixels / 500);
}

// Each case: the copy is neither made nor drawn.
TEST_F(SimplifiedViewTest, NoCopyBelowTheBudgetOrWithTheOptionOff)
{
  struct Case {
    const char* what;
    int64 budget;
    int16 simplify;
  };
  const Case cases[] = {
      {"below the budget", SimplifiedWorld::kBudget, RenderModes::kSimplifyOn},
      {"option off", 1000, RenderModes::kSimplifyOff},
  };
  for (const Case& c : cases) {
    modes.simplify = c.simplify;
    Locked([&] { view->Simplified().SetBudget(c.budget); });
    Show(sphere, &modes);
    SettleView();
    bool simplified = true;
    Key("6", &simplified);
    EXPECT_FALSE(simplified) << c.what;
    EXPECT_EQ(StateNow(), State::kNone) << c.what;
    Show(nullptr, nullptr);
  }
}

// The panel's check box switches it off for the world shown; back on, the
// copy is made then.
TEST_F(SimplifiedViewTest, ThePanelSwitchesItOffAndOn)
{
  Locked([&] { view->Simplified().SetBudget(1000); });
  modes.simplify = RenderModes::kSimplifyOff;
  Show(sphere, &modes);
  Locked([&] {
    auto* box = dynamic_cast<BControl*>(panel->FindView("simplify"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_EQ(box->Value(), B_CONTROL_OFF);
  });
  int32 before = view->Passes();
  ClickControl("simplify");
  ASSERT_TRUE(view->WaitForPasses(before));
  Locked([&] { EXPECT_EQ(modes.simplify, RenderModes::kSimplifyOn); });
  ASSERT_EQ(WaitForCopy(), State::kReady);
  bool simplified = false;
  Key("6", &simplified);
  EXPECT_TRUE(simplified);

  before = view->Passes();
  ClickControl("simplify");
  ASSERT_TRUE(view->WaitForPasses(before));
  Locked([&] { EXPECT_EQ(modes.simplify, RenderModes::kSimplifyOff); });
  Key("4", &simplified);
  EXPECT_FALSE(simplified);
}

// Another world shown while the copy is made: the build stops reading the
// first, which may then go at once.
TEST_F(SimplifiedViewTest, AWorldLeftWhileItsCopyIsMadeIsReadNoMore)
{
  std::unique_ptr<pScene> big(sphere_scene(400, 800, 100));
  Locked([&] { view->Simplified().SetBudget(1000); });
  RenderModes bigModes = modes;
  Show(big.get(), &bigModes);
  Show(sphere, &modes);
  big.reset();
  ASSERT_EQ(WaitForCopy(), State::kReady);
  bool simplified = false;
  Key("6", &simplified);
  EXPECT_TRUE(simplified);
}

// A merge adds an object: the copy of the world before it is dropped and
// another made.
TEST_F(SimplifiedViewTest, AMergedWorldGetsANewCopy)
{
  Locked([&] { view->Simplified().SetBudget(1000); });
  Show(sphere, &modes);
  ASSERT_EQ(WaitForCopy(), State::kReady);
  int64 first = 0;
  Locked([&] { first = view->Simplified().WorldTriangles(); });
  {
    std::unique_ptr<pScene> more(sphere_scene(50, 100, 50));
    BAutolock lock(sphere);
    sphere->Merge(more.get());
  }
  Change([](RenderModes&) {});
  ASSERT_EQ(WaitForCopy(), State::kReady);
  Locked([&] { EXPECT_EQ(view->Simplified().WorldTriangles(), first + 10000); });
}

// A textured grid of 300 x 300 quads: the copy, much smaller, draws the
// image where the whole grid does.
TEST_F(SimplifiedViewTest, TheCopyOfATexturedWorldShowsItsImageInPlace)
{
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("velurn-simplified-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "model.3ds") << "";
  std::ofstream(dir / "checks.png", std::ios::binary) << texturetest::Png(texturetest::Quarters());
  entry_ref model;
  BEntry entry((dir / "model.3ds").c_str());
  ASSERT_EQ(entry.GetRef(&model), B_OK);
  TextureCache cache(model, TextureLimits{}, [](const std::string&) {});

  pScene* scene = NewScene(0, 0, 0);
  pMaterial* m = add_material(scene, 1, 1, 1);
  m->SetTextureName("checks.png");
  pObject* grid = add_square(scene, m, 0, 0.5f, 300);
  for (int32 i = 0; i < grid->CountVertices(); i++) {
    const pPoint3& p = (*grid->vertices)[i];
    pTexPoint t;
    t.Clear();
    t.s = p.x + 0.5f;
    t.t = p.y + 0.5f;
    grid->texPoints.AddItem(t);
  }
  finish(scene);
  RenderModes record = Unlit();
  Locked([&] { view->Simplified().SetBudget(1000); });
  int32 before = 0;
  Locked([&] {
    before = view->Passes();
    view->SetScene(scene, &record, &cache);
  });
  ASSERT_TRUE(view->WaitForPasses(before));
  ASSERT_EQ(WaitForCopy(), State::kReady);
  Locked([&] { EXPECT_LT(view->Simplified().Triangles(), 180000 / 10); });
  platform::headless::Image whole = Shot();
  bool simplified = false;
  Key("6", &simplified);
  platform::headless::Image back = Key("4", &simplified);
  ASSERT_TRUE(simplified);
  // The four squares of the image, red, green, blue and white.
  for (BPoint at : {BPoint(125, 85), BPoint(195, 85), BPoint(125, 155), BPoint(195, 155)}) {
    rgb_color a = whole.At(int32(at.x), int32(at.y)), b = back.At(int32(at.x), int32(at.y));
    EXPECT_LE(std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue), 6)
        << "at " << at.x << ", " << at.y << ": " << a << " whole, " << b << " simplified";
  }
  Show(nullptr, nullptr);
  fs::remove_all(dir);
}
