// Textured faces in the 3-D view: the image where the coordinates put it,
// lit or not, and a missing or broken image drawing the face untextured.
#include "RenderTesting.h"
#include "TextureFixtures.h"

#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"
#include "platform/storage/Entry.h"
#include "viewer/render/TextureCache.h"

#include <GL/gl.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The four squares of the image (red, green over blue, white) on the square of side 1 add_square
// makes at depth 0: about 138 pixels wide in the middle of the view.
struct Squares {
  rgb_color topLeft, topRight, bottomLeft, bottomRight;
};

Squares squares_of(const platform::headless::Image& image)
{
  return {image.At(125, 85), image.At(195, 85), image.At(125, 155), image.At(195, 155)};
}

// Rounding in the driver's modulation aside.
bool near_rgb(rgb_color a, rgb_color b)
{
  return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2
         && std::abs(a.blue - b.blue) <= 2;
}

#define EXPECT_NEAR_RGB(a, b) EXPECT_PRED2(near_rgb, (a), (b))

// s and t run across the square as x and y do.
void add_texture_coordinates(pObject* o)
{
  pPoint3 low = (*o->vertices)[0];
  pPoint3 high = (*o->vertices)[o->CountVertices() - 1];
  for (int32 i = 0; i < o->CountVertices(); i++) {
    const pPoint3& p = (*o->vertices)[i];
    pTexPoint t;
    t.Clear();
    t.s = (p.x - low.x) / (high.x - low.x);
    t.t = (p.y - low.y) / (high.y - low.y);
    o->texPoints.AddItem(t);
  }
}

class TextureDraw : public RenderTest {
protected:
  void SetUp() override
  {
    RenderTest::SetUp();
    fDir = fs::temp_directory_path()
           / ("velurn-texdraw-" + std::to_string(getpid()) + "-"
              + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fDir);
    fs::create_directories(fDir);
    Write("model.3ds", "");
    BEntry entry((fDir / "model.3ds").c_str());
    ASSERT_EQ(entry.GetRef(&fModel), B_OK);
    fCache = std::make_unique<TextureCache>(fModel, TextureLimits{}, [this](const std::string& l) {
      std::lock_guard<std::mutex> lock(fMutex);
      fLines.push_back(l);
    });
  }
  void TearDown() override
  {
    RenderTest::TearDown();
    fs::remove_all(fDir);
  }

  void Write(const std::string& name, const std::string& bytes)
  {
    std::ofstream(fDir / name, std::ios::binary) << bytes;
  }
  std::vector<std::string> Lines()
  {
    std::lock_guard<std::mutex> lock(fMutex);
    return fLines;
  }

  // A textured square of side 1 facing the camera, in a material of that
  // colour; finished.
  pScene* TexturedSquare(const char* texture, pMaterial** made = nullptr, float r = 1, float g = 1,
                         float b = 1)
  {
    pScene* scene = NewScene(0, 0, 0);
    pMaterial* m = add_material(scene, r, g, b);
    m->SetTextureName(texture);
    add_texture_coordinates(add_square(scene, m, 0, 0.5f));
    finish(scene);
    if (made != nullptr)
      *made = m;
    return scene;
  }

  fs::path fDir;
  entry_ref fModel;
  std::unique_ptr<TextureCache> fCache;
  std::mutex fMutex;
  std::vector<std::string> fLines;
};

const rgb_color kRgbRed = make_color(255, 0, 0);
const rgb_color kRgbGreen = make_color(0, 255, 0);
const rgb_color kRgbBlue = make_color(0, 0, 255);
const rgb_color kRgbWhite = make_color(255, 255, 255);

TEST_F(TextureDraw, ACheckerboardShowsItsFourColoursInPlaceAsTheMapPlacesThem)
{
  Write("checks.png", texturetest::Png(texturetest::Quarters()));
  struct Case {
    const char* placement;
    float offsetS, scaleS, rotation;
    bool repeatS;
    Squares expected;
  };
  // Repeating, half a turn or half the image across swaps the squares;
  // clamped, what lies beyond the image's edge is its edge.
  const float kHalfTurn = float(M_PI);
  // clang-format off
  const Case cases[] = {
      {"as given", 0, 1, 0, true, {kRgbRed, kRgbGreen, kRgbBlue, kRgbWhite}},
      {"offset half across", 0.5f, 1, 0, true, {kRgbGreen, kRgbRed, kRgbWhite, kRgbBlue}},
      {"offset half across, clamped", 0.5f, 1, 0, false, {kRgbGreen, kRgbGreen, kRgbWhite, kRgbWhite}},
      {"mirrored across", 0, -1, 0, true, {kRgbGreen, kRgbRed, kRgbWhite, kRgbBlue}},
      {"half a turn", 0, 1, kHalfTurn, true, {kRgbWhite, kRgbBlue, kRgbGreen, kRgbRed}},
  };
  // clang-format on
  for (const Case& c : cases) {
    pMaterial* m = nullptr;
    pScene* scene = TexturedSquare("checks.png", &m);
    m->texture.offset[0] = c.offsetS;
    m->texture.scale[0] = c.scaleS;
    m->texture.rotation = c.rotation;
    m->texture.repeatS = c.repeatS;
    RenderModes record = Unlit();
    Show(scene, &record, fCache.get());
    Squares seen = squares_of(Shot());
    SCOPED_TRACE(c.placement);
    EXPECT_NEAR_RGB(seen.topLeft, c.expected.topLeft);
    EXPECT_NEAR_RGB(seen.topRight, c.expected.topRight);
    EXPECT_NEAR_RGB(seen.bottomLeft, c.expected.bottomLeft);
    EXPECT_NEAR_RGB(seen.bottomRight, c.expected.bottomRight);
  }
  EXPECT_TRUE(Lines().empty());
}

// Lit, each square keeps its hue, and the texture is modulated by the
// material's colour: a yellow material takes the blue square's blue out.
TEST_F(TextureDraw, LitTexturedFacesKeepTheImagesColoursTimesTheMaterials)
{
  Write("checks.png", texturetest::Png(texturetest::Quarters()));
  for (bool smooth : {false, true}) {
    SCOPED_TRACE(smooth ? "smooth" : "flat");
    RenderModes record = Unlit();
    record.lighting = RenderModes::kTwoSides;
    record.shading = smooth ? RenderModes::kSmooth : RenderModes::kFlat;
    Show(TexturedSquare("checks.png"), &record, fCache.get());
    Squares seen = squares_of(Shot());
    EXPECT_GT(seen.topLeft.red, 150);
    EXPECT_LT(std::max(seen.topLeft.green, seen.topLeft.blue), 40);
    EXPECT_GT(seen.topRight.green, 150);
    EXPECT_LT(std::max(seen.topRight.red, seen.topRight.blue), 40);
    EXPECT_GT(seen.bottomLeft.blue, 150);
    EXPECT_LT(std::max(seen.bottomLeft.red, seen.bottomLeft.green), 40);
    EXPECT_GT(std::min({seen.bottomRight.red, seen.bottomRight.green, seen.bottomRight.blue}), 150);
  }
  RenderModes record = Unlit();
  record.lighting = RenderModes::kTwoSides;
  Show(TexturedSquare("checks.png", nullptr, 1, 1, 0), &record, fCache.get());
  Squares seen = squares_of(Shot());
  EXPECT_LT(seen.bottomLeft.red + seen.bottomLeft.green + seen.bottomLeft.blue, 40);
  EXPECT_GT(seen.bottomRight.red, 150);
  EXPECT_LT(seen.bottomRight.blue, 40);
}

// The model is drawn in its material's colour, and the reason is one line
// however often the face is drawn.
TEST_F(TextureDraw, AMissingOrBrokenImageLeavesTheFaceDrawnInItsColourWithOneLine)
{
  Write("broken.png", "\x89PNG\r\n\x1a\n not an image");
  const std::pair<const char*, const char*> cases[] = {
      {"gone.png", "texture 'gone.png' of material 'test material': not found"},
      {"broken.png",
       "texture 'broken.png' of material 'test material': not a readable PNG, JPEG, TGA, BMP or "
       "GIF image"},
  };
  const rgb_color colour = make_color(51, 153, 204);
  for (const auto& [name, line] : cases) {
    SCOPED_TRACE(name);
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fLines.clear();
    }
    pScene* scene = TexturedSquare(name, nullptr, 0.2f, 0.6f, 0.8f);
    RenderModes record = Unlit();
    Show(scene, &record, fCache.get());
    auto image = Redrawn([&] { Locked([&] { view->SetScene(scene, &record, fCache.get()); }); });
    for (rgb_color c : {image.At(125, 85), image.At(195, 155), image.At(160, 120)})
      EXPECT_NEAR_RGB(c, colour);
    EXPECT_EQ(Lines(), std::vector<std::string>{line});
  }
}

// Without the world's images, or without coordinates, faces are drawn as
// they always were.
TEST_F(TextureDraw, FacesWithoutCoordinatesOrImagesAreDrawnUntextured)
{
  Write("checks.png", texturetest::Png(texturetest::Quarters()));
  const rgb_color colour = make_color(51, 153, 204);
  pScene* bare = NewScene(0, 0, 0);
  pMaterial* m = add_material(bare, 0.2f, 0.6f, 0.8f);
  m->SetTextureName("checks.png");
  add_square(bare, m, 0, 0.5f);
  finish(bare);
  RenderModes record = Unlit();
  Show(bare, &record, fCache.get());
  EXPECT_NEAR_RGB(Shot().At(125, 85), colour);
  Show(TexturedSquare("checks.png", nullptr, 0.2f, 0.6f, 0.8f), &record, nullptr);
  EXPECT_NEAR_RGB(Shot().At(125, 85), colour);
  EXPECT_NEAR_RGB(Shot().At(195, 155), colour);
}

// The names of the textures the view's context holds, read on the render
// thread during a pass.
std::vector<uint32> live_textures()
{
  std::vector<uint32> names;
  for (GLuint name = 1; name < 64; name++) {
    if (glIsTexture(name))
      names.push_back(name);
  }
  return names;
}

// Another world on show: the textures go with the one left, whose images
// may then go too; showing it again makes them anew.
TEST_F(TextureDraw, TheTexturesOfAWorldGoWhenAnotherIsShown)
{
  Write("checks.png", texturetest::Png(texturetest::Quarters()));
  std::mutex mutex;
  std::vector<uint32> live;
  Locked([&] {
    view->duringPass = [&](int32) {
      std::lock_guard<std::mutex> lock(mutex);
      live = live_textures();
    };
  });
  auto seen = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return live;
  };
  RenderModes record = Unlit();
  pScene* textured = TexturedSquare("checks.png");
  Show(textured, &record, fCache.get());
  EXPECT_EQ(seen().size(), 1u);
  EXPECT_NEAR_RGB(Shot().At(125, 85), kRgbRed);
  RenderModes other = Unlit();
  Show(TexturedSquare("checks.png", nullptr, 0.2f, 0.6f, 0.8f), &other, nullptr);
  EXPECT_TRUE(seen().empty());
  auto second = std::make_unique<TextureCache>(fModel);
  fCache.reset();
  Show(textured, &record, second.get());
  EXPECT_EQ(seen().size(), 1u);
  EXPECT_NEAR_RGB(Shot().At(195, 85), kRgbGreen);
  Show(nullptr, nullptr);
  second.reset();
  Locked([&] { view->duringPass = nullptr; });
}

}  // namespace
