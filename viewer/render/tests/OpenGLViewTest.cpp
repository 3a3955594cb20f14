#include "RenderTesting.h"

#include "lib/sorvane/pDirectionalLight.h"
#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

namespace {

bool near_rgb(rgb_color a, rgb_color b)
{
  return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1
         && std::abs(a.blue - b.blue) <= 1;
}

// An object of one face over the given points of the plane z = 0.
pObject* add_polygon(pScene* scene, pMaterial* m, std::vector<pPoint3> corners)
{
  pObject* o = new pObject("polygon", 8, 8, 2, 2);
  std::vector<int32> indices;
  for (const pPoint3& p : corners) {
    indices.push_back(o->vertices->CountItems());
    o->vertices->AddItem(p);
  }
  o->faces.AddItem(new pFace(m, long(indices.size()), indices.data()));
  scene->objects.AddItem(o);
  return o;
}

}  // namespace

TEST_F(RenderTest, AModelIsDrawnOverTheScenesBackground)
{
  pScene* scene = NewScene(0, 0, 1);
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.5f);
  finish(scene);
  auto image = Redrawn([&] { Locked([&] { view->SetScene(scene, &modes); }); });
  EXPECT_RGB(image, 160, 120, kRed);
  EXPECT_RGB(image, 100, 60, kRed);
  EXPECT_RGB(image, 5, 5, kBlue);
  EXPECT_RGB(image, 315, 235, kBlue);
}

TEST_F(RenderTest, TheClearColourFollowsTheShownScene)
{
  pScene* blue = NewScene(0, 0, 1);
  pScene* yellow = NewScene(1, 1, 0);
  Show(blue, &modes);
  auto image = Shot();
  EXPECT_RGB(image, 160, 120, kBlue);
  RenderModes other;
  image = Redrawn([&] { Locked([&] { view->SetScene(yellow, &other); }); });
  EXPECT_RGB(image, 10, 200, make_color(255, 255, 0));
  // Nothing shown: black at once, and keys do nothing.
  Locked([&] { view->SetScene(nullptr, nullptr); });
  PressKey("7");
  ASSERT_TRUE(platform::headless::Settle(window));
  image = platform::headless::Capture(window);
  EXPECT_RGB(image, 160, 120, kBlack);
  EXPECT_EQ(blue->view.distance, 1.5f);
}

TEST_F(RenderTest, TrianglesQuadsAndPolygonsAreDrawnAndFacesNamingNoVertexAreLeftOut)
{
  pScene* scene = NewScene(0, 0, 0);
  add_polygon(scene, add_material(scene, 1, 0, 0),
              {{-0.9f, -0.2f, 0}, {-0.7f, 0.2f, 0}, {-0.5f, -0.2f, 0}});
  pObject* quad = add_square(scene, add_material(scene, 0, 1, 0), 0, 0.2f);
  // A corner past the end of the vertex list: the face is not drawn.
  quad->faces.AddItem(new pFace(quad->faces[0]->material, 0, 1, 2, 99));
  add_polygon(scene, add_material(scene, 0, 0, 1),
              {{0.5f, 0, 0}, {0.6f, 0.2f, 0}, {0.8f, 0.2f, 0}, {0.9f, 0, 0}, {0.7f, -0.2f, 0}});
  finish(scene);
  Show(scene, &modes);
  Locked(
      [&] { modes.culling = RenderModes::kCullOff; });  // the render thread reads it under the lock
  auto image = Redrawn([&] { Show(scene, &modes); });
  EXPECT_RGB(image, 67, 120, kRed);
  EXPECT_RGB(image, 160, 120, kGreen);
  EXPECT_RGB(image, 253, 118, kBlue);
  EXPECT_RGB(image, 160, 60, kBlack);
}

// Outlines of whole faces: a quad shows four edges and no diagonal.
TEST_F(RenderTest, LineModeOutlinesQuadsWithoutTheirDiagonals)
{
  pScene* scene = NewScene(0, 0, 0);
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.5f);
  finish(scene);
  modes.frontFaces = 2;
  modes.backFaces = 2;
  Show(scene, &modes);
  auto image = Shot();
  EXPECT_RGB(image, 160, 120, kBlack);
  int32 outline = count_rgb(image, kViewRect, kRed);
  EXPECT_GT(outline, 4 * 120);
  EXPECT_LT(outline, 4 * 160);
  // The corners' diagonal runs through (130, 90) and (190, 150).
  EXPECT_RGB(image, 130, 90, kBlack);
  EXPECT_RGB(image, 190, 150, kBlack);
  // Lit on both sides, flat or smooth, the outlines keep their colour: an
  // outline has no plane to take a normal from.
  for (int16 shading : {int16(RenderModes::kFlat), int16(RenderModes::kSmooth)}) {
    Change([&](RenderModes& m) {
      m.lighting = RenderModes::kTwoSides;
      m.shading = shading;
    });
    auto lit = Shot();
    int32 reddish = 0;
    for (int32 y = 0; y < 240; y++) {
      for (int32 x = 0; x < 320; x++) {
        rgb_color c = lit.At(x, y);
        reddish += c.red > 200 && c.green < 40 && c.blue < 40;
      }
    }
    EXPECT_GT(reddish, 4 * 120) << "shading " << std::hex << shading;
  }
}

TEST_F(RenderTest, DotsModeDrawsWhitePointsOnlyWhateverTheMaterialsAndLights)
{
  pScene* scene = NewScene(0, 0, 0);
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.5f, 8);
  pObject* object = scene->objects[0];
  object->linePoints.SetAlloc(4, 4);
  object->linePoints.AddItem(pPoint3(0.8f, 0.6f, 0));
  object->linePoints.AddItem(pPoint3(-0.8f, 0.6f, 0));
  object->dots.SetAlloc(4, 4);
  object->dots.AddItem(0);
  object->dots.AddItem(7);  // no such line point
  object->lines.SetAlloc(4, 4);
  object->lines.AddItem(pSegment(0, 1));
  pDirectionalLight* light = new pDirectionalLight("sun", pVector3(0, 0, 1));
  light->SetAmbientAndDiffuse(pSpectra(0, 0, 1));
  scene->lights.AddItem(light);
  finish(scene);
  modes.frontFaces = 1;
  modes.lighting = 0;
  Show(scene, &modes);
  auto image = Shot();
  int32 white = count_rgb(image, kViewRect, kWhite);
  int32 black = count_rgb(image, kViewRect, kBlack);
  EXPECT_GE(white, 81);
  EXPECT_LE(white, 82 * 4);
  EXPECT_EQ(white + black, 320 * 240);
  EXPECT_GE(count_rgb(image, BRect(158, 118, 161, 121), kWhite), 1);
}

// Lines carry no colour of their own: white, lit or not, on the first pass
// as on the next, whatever colour the faces drawn before them left; beside
// faces their edges are smoothed, in greys.
TEST_F(RenderTest, LinesAreWhiteWhateverTheFacesBeforeThemAndTheLights)
{
  pScene* scene = NewScene(0, 0, 0);
  add_square(scene, add_material(scene, 0, 1, 0), 0, 0.3f);
  pObject* lines = new pObject(const_cast<char*>("lines"), 4, 4, 4, 4);
  scene->objects.AddItem(lines);
  lines->linePoints.SetAlloc(2, 2);
  lines->linePoints.AddItem(pPoint3(-0.8f, 0.6f, 0));
  lines->linePoints.AddItem(pPoint3(0.8f, 0.6f, 0));
  lines->lines.SetAlloc(1, 1);
  lines->lines.AddItem(pSegment(0, 1));
  finish(scene);
  const BRect band(0, 0, 319, 70);
  for (int16 lighting : {int16(RenderModes::kLightingOff), int16(0)}) {
    SCOPED_TRACE(lighting == 0 ? "lit" : "unlit");
    modes.lighting = lighting;
    Show(scene, &modes);
    for (int pass = 0; pass < 2; pass++) {
      if (pass == 1)
        Change([](RenderModes&) {});
      auto image = Shot();
      EXPECT_GT(count_rgb(image, band, kWhite), 200) << "pass " << pass;
      int32 grey = 0;
      for (int32 y = 0; y <= 70; y++) {
        for (int32 x = 0; x < 320; x++) {
          rgb_color c = image.At(x, y);
          grey += c.red == c.green && c.green == c.blue;
        }
      }
      EXPECT_EQ(grey, 320 * 71) << "pass " << pass;
    }
  }
}

TEST_F(RenderTest, TransparencyDrawsOpaqueFacesFirstAndBlendsByOpacity)
{
  struct Case {
    int16 transparency;
    float opacity;
    rgb_color centre;
  };
  const Case cases[] = {
      {RenderModes::kTransparencyOff, 0.5f, kRed},
      {RenderModes::kTransparencyOn, 0.5f, make_color(128, 255, 0)},
      {RenderModes::kTransparencyOn, 0.25f, make_color(64, 255, 0)},
  };
  for (const Case& c : cases) {
    // The transparent square comes first and lies in front of the opaque one.
    pScene* scene = NewScene(0, 0, 0);
    add_square(scene, add_material(scene, 1, 0, 0, c.opacity), 0.3f, 0.3f);
    add_square(scene, add_material(scene, 0, 1, 0), 0, 0.5f);
    finish(scene);
    RenderModes* record = new RenderModes(Unlit());
    record->transparency = c.transparency;
    Show(scene, record);
    auto image = Shot();
    EXPECT_PRED2(near_rgb, image.At(160, 120), c.centre) << c.transparency << " " << c.opacity;
    EXPECT_RGB(image, 160, 180, kGreen);
    Locked([&] { view->SetScene(nullptr, nullptr); });
    delete record;
  }
}

// Both projections show the plane of the camera's target alike: a square
// there, 1.5 from the eye, spans 69 pixels from the middle either way. One
// nearer the eye (1 away) is larger in perspective, about 104 pixels; and
// zooming out shrinks it orthographically too.
TEST_F(RenderTest, TheProjectionFollowsTheRecord)
{
  pScene* scene = NewScene(0, 0, 1);
  add_square(scene, add_material(scene, 1, 0, 0), 0.5f, 0.5f);
  Show(scene, &modes);
  auto image = Shot();
  EXPECT_RGB(image, 160, 120 - 100, kRed);
  Change([](RenderModes& m) { m.projection = RenderModes::kOrthographic; });
  image = Shot();
  EXPECT_RGB(image, 160, 120 - 65, kRed);
  EXPECT_RGB(image, 160, 120 - 74, kBlue);
  // Out to 1.8 from the eye: 58 pixels.
  Locked([&] { scene->view.Zoom(0.3f); });
  Show(scene, &modes);
  image = Shot();
  EXPECT_RGB(image, 160, 120 - 55, kRed);
  EXPECT_RGB(image, 160, 120 - 62, kBlue);
}

TEST_F(RenderTest, LightsUpToTheLimitAreGivenToOpenGLAndOnesThatAreOffStayDark)
{
  pScene* scene = NewScene();
  add_square(scene, add_material(scene, 1, 1, 1), 0, 0.5f);
  int32 count = view->MaxLights() + 2;
  for (int32 i = 0; i < count; i++) {
    pDirectionalLight* light = new pDirectionalLight("light", pVector3(0, 0, 1));
    light->SetAmbientAndDiffuse(pSpectra(0.1f, 0.1f, 0.1f));
    if (i == 1)
      light->SetOff();
    scene->lights.AddItem(light);
  }
  finish(scene);
  modes.lighting = 0;
  Show(scene, &modes);
  Locked([&] {
    view->LockGL();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    for (int32 i = 0; i < view->MaxLights(); i++)
      EXPECT_EQ(glIsEnabled(GL_LIGHT0 + i), i != 1) << i;
    view->UnlockGL();
  });
}

TEST_F(RenderTest, ReturningToAWorldAppliesAllItsOptionsAgain)
{
  pScene* a = NewScene();
  add_square(a, add_material(a, 1, 0, 0), 0, 0.5f);
  pScene* b = NewScene();
  add_square(b, add_material(b, 0, 1, 0), 0, 0.5f);
  RenderModes other = Unlit();
  modes.lighting = 0;
  modes.culling = RenderModes::kCullOff;
  auto lit = [&] {
    bool on = false;
    Locked([&] {
      view->LockGL();
      on = glIsEnabled(GL_LIGHTING) && !glIsEnabled(GL_CULL_FACE);
      view->UnlockGL();
    });
    return on;
  };
  Show(a, &modes);
  EXPECT_TRUE(lit());
  Show(b, &other);
  EXPECT_FALSE(lit());
  int32 before = 0;
  Locked([&] {
    before = view->Passes();
    view->SetScene(a, &modes);
    EXPECT_EQ(modes.appliedLighting, RenderModes::kNeverApplied);
    EXPECT_EQ(modes.appliedProjection, RenderModes::kNeverApplied);
  });
  EXPECT_TRUE(view->WaitForPasses(before));
  EXPECT_TRUE(lit());
  EXPECT_EQ(modes.appliedLighting, 0);
  EXPECT_EQ(modes.appliedCulling, RenderModes::kCullOff);
  EXPECT_EQ(other.lighting, Unlit().lighting);
}

// A merge adds objects under the scene's lock; showing the world again
// draws them.
TEST_F(RenderTest, ObjectsMergedIntoTheShownSceneAreDrawn)
{
  pScene* scene = NewScene(0, 0, 0);
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.2f);
  finish(scene);
  Show(scene, &modes);
  auto image = Shot();
  EXPECT_RGB(image, 250, 120, kBlack);

  pScene* loaded = new_scene();
  pObject* square = add_square(loaded, add_material(loaded, 0, 1, 0), 0, 0.2f);
  square->MoveBy(pVector3(0.8f, 0, 0));
  finish(loaded);
  ASSERT_TRUE(scene->Lock());
  scene->Merge(loaded);
  scene->Unlock();
  delete loaded;
  image = Redrawn([&] { Locked([&] { view->SetScene(scene, &modes); }); });
  EXPECT_RGB(image, 160, 120, kRed);
  EXPECT_RGB(image, 250, 120, kGreen);
}

TEST_F(RenderTest, AResizedViewDrawsAtItsNewSize)
{
  pScene* scene = NewScene(0, 0, 1);
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.5f);
  Show(scene, &modes);
  Locked([&] { view->ResizeTo(159, 239); });
  auto image = Redrawn([&] { PressKey("7"); });
  // Half as wide, the same height: the square keeps its height in pixels
  // and fills a larger share of the width, about 67 pixels either way.
  EXPECT_RGB(image, 80, 120, kRed);
  EXPECT_RGB(image, 80, 120 - 62, kRed);
  EXPECT_RGB(image, 80 - 62, 120, kRed);
  EXPECT_RGB(image, 80 - 72, 120, kBlue);
}
