// What a new world looks like: lit, in its own colours, with smooth edges,
// on a backdrop that sets it off.
#include "RenderTesting.h"
#include "SphereVertices.h"

#include "lib/sorvane/pDirectionalLight.h"
#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pPositionalLight.h"

#include <algorithm>
#include <cstdlib>

namespace {

int channel_spread(rgb_color c)
{
  return std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue});
}

int difference(rgb_color a, rgb_color b)
{
  return std::max(
      {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// A sphere of radius 0.8 at the origin in quads, wound counter-clockwise
// seen from outside.
pObject* add_sphere(pScene* scene, pMaterial* m)
{
  const int32 stacks = 48, slices = 96;
  pObject* o = new pObject("sphere", (stacks + 1) * (slices + 1), 16, stacks * slices, 16);
  add_sphere_vertices(o, stacks, slices);
  for (int32 i = 0; i < o->CountVertices(); i++)
    (*o->vertices)[i] *= 0.8f;
  for (int32 i = 0; i < stacks; i++) {
    for (int32 j = 0; j < slices; j++) {
      int32 a = i * (slices + 1) + j;
      int32 b = a + slices + 1;
      o->faces.AddItem(new pFace(m, a, b, b + 1, a + 1));
    }
  }
  scene->objects.AddItem(o);
  return o;
}

// A cube of side 1 at the origin, wound counter-clockwise seen from
// outside; its face at z = 0.5 looks at the default camera.
void add_cube(pScene* scene, pMaterial* m)
{
  pObject* o = new pObject("cube", 8, 8, 6, 6);
  for (int32 i = 0; i < 8; i++)
    o->vertices->AddItem(pPoint3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
  const int32 faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (const auto& f : faces)
    o->faces.AddItem(new pFace(m, f[0], f[1], f[2], f[3]));
  scene->objects.AddItem(o);
}

// What the reader frame adds to a scene whose file gives no light.
void add_stand_in_light(pScene* scene)
{
  pLight* light = new pDirectionalLight("directional light 1", pVector3(-0.5f, 0.5f, 0.8f));
  light->SetAmbientAndDiffuse(pSpectra(1, 1, 1));
  light->specular.Set(1, 1, 1);
  light->SetStandIn();
  scene->lights.AddItem(light);
}

}  // namespace

class LookTest : public RenderTest {
protected:
  // Lit as a new world is, the camera 1.5 from the origin.
  rgb_color CentreOf(pScene* scene, RenderModes* record)
  {
    finish(scene);
    Show(scene, record);
    return Shot().At(160, 120);
  }

  RenderModes lit;
};

TEST_F(LookTest, ANewWorldIsLitByTheCameraUnlessItsFileGivesLights)
{
  EXPECT_EQ(lit.lighting & RenderModes::kLightingOff, 0);
  pScene* standIn = NewScene(0, 0, 0);
  add_square(standIn, add_material(standIn, 1, 1, 1), 0, 0.5f);
  add_stand_in_light(standIn);
  CentreOf(standIn, &lit);
  Locked([&] {
    EXPECT_TRUE(view->LitByCamera());
    EXPECT_EQ(panel->GetLighting() & RenderModes::kLightingOff, 0) << "the box is ticked";
  });

  // A light of the file's own, dim and from the side: the camera's lights
  // stay off.
  pScene* own = NewScene(0, 0, 0);
  add_square(own, add_material(own, 1, 1, 1), 0, 0.5f);
  pLight* light = new pDirectionalLight("side", pVector3(1, 0, 1));
  light->diffuse.Set(0.3f, 0.3f, 0.3f);
  own->lights.AddItem(light);
  RenderModes ownModes;
  rgb_color dim = CentreOf(own, &ownModes);
  Locked([&] { EXPECT_FALSE(view->LitByCamera()); });
  EXPECT_GT(dim.red, 40) << dim;
  EXPECT_LT(dim.red, 80) << dim;
}

// Seen head-on under the camera's lights a face shows its diffuse colour,
// evenly; its specular highlight lies off it.
TEST_F(LookTest, AWhiteCubeShowsWhiteAndARedMaterialStaysRed)
{
  struct Case {
    const char* name;
    float r, g, b;
  };
  const Case cases[] = {{"white", 1, 1, 1}, {"red", 1, 0, 0}, {"teal", 0.2f, 0.6f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pScene* scene = NewScene(0, 0, 0);
    add_cube(scene, add_material(scene, c.r, c.g, c.b));
    add_stand_in_light(scene);
    finish(scene);
    RenderModes record;
    Show(scene, &record);
    auto image = Shot();
    rgb_color expected = make_color(uint8(c.r * 255), uint8(c.g * 255), uint8(c.b * 255));
    const BRect face(60, 20, 260, 220);
    int32 worst = 0;
    int32 lowest = 255, highest = 0;
    for (int32 y = int32(face.top); y <= int32(face.bottom); y++) {
      for (int32 x = int32(face.left); x <= int32(face.right); x++) {
        rgb_color p = image.At(x, y);
        worst = std::max(worst, difference(p, expected));
        lowest = std::min<int32>(lowest, std::max({p.red, p.green, p.blue}));
        highest = std::max<int32>(highest, std::max({p.red, p.green, p.blue}));
      }
    }
    EXPECT_LE(worst, 13) << "5 % of full scale, at " << image.At(160, 120);
    EXPECT_LE(highest - lowest, 2) << "even within 1 %";
  }
}

// A quad cut into two triangles along the diagonal that points at a light
// near one corner: lit flat, the two halves mirror each other, so no seam
// shows where they meet; the light falls off away from its corner.
TEST_F(LookTest, AFlatQuadUnderALightNearACornerShowsNoSeam)
{
  for (bool triangles : {true, false}) {
    SCOPED_TRACE(triangles ? "two triangles" : "one quad");
    pScene* scene = NewScene(0, 0, 0);
    pMaterial* m = add_material(scene, 0.9f, 0.9f, 0.9f);
    m->specular.Set(0, 0, 0);
    pObject* o = new pObject("quad", 4, 4, 2, 2);
    for (pPoint3 p : {pPoint3(-0.6f, -0.6f, 0), pPoint3(0.6f, -0.6f, 0), pPoint3(0.6f, 0.6f, 0),
                      pPoint3(-0.6f, 0.6f, 0)})
      o->vertices->AddItem(p);
    if (triangles) {
      o->faces.AddItem(new pFace(m, 0, 1, 2));
      o->faces.AddItem(new pFace(m, 0, 2, 3));
    } else {
      o->faces.AddItem(new pFace(m, 0, 1, 2, 3));
    }
    scene->objects.AddItem(o);
    pPositionalLight* light = new pPositionalLight("corner", pPoint3(-0.7f, -0.7f, 0.3f));
    light->diffuse.Set(1, 1, 1);
    light->SetAttenuation(0.2f, 0, 1);
    scene->lights.AddItem(light);
    RenderModes record;
    rgb_color centre = CentreOf(scene, &record);
    auto image = Shot();
    // The quad spans about 83 pixels either way of the middle; its corner
    // (-0.6, -0.6) is at the lower left.
    int32 seam = 0;
    for (int32 t = -70; t <= 70; t += 5) {
      rgb_color above = image.At(160 + t - 4, 120 - t - 4);
      rgb_color below = image.At(160 + t + 4, 120 - t + 4);
      seam = std::max(seam, difference(above, below));
    }
    EXPECT_LE(seam, 3);
    rgb_color near = image.At(160 - 75, 120 + 75);
    EXPECT_GT(near.red, centre.red + 40) << "nearer the light " << near << ", middle " << centre;
  }
}

// A black material with a specular colour is black but where the key light
// glints on it, above left of the middle of a sphere.
TEST_F(LookTest, ABlackMaterialIsBlackWithAHighlight)
{
  pScene* scene = NewScene(1, 1, 1);
  pMaterial* black = add_material(scene, 0, 0, 0);
  black->ambient.Set(0, 0, 0);
  black->specular.Set(0.8f, 0.8f, 0.8f);
  black->shininess = 40;
  add_sphere(scene, black);
  add_stand_in_light(scene);
  RenderModes record;
  record.shading = RenderModes::kSmooth;
  CentreOf(scene, &record);
  auto image = Shot();
  int32 bright = 0;
  int32 brightX = 0, brightY = 0;
  for (int32 y = 40; y <= 200; y++) {
    for (int32 x = 80; x <= 240; x++) {
      rgb_color p = image.At(x, y);
      if ((x - 160) * (x - 160) + (y - 120) * (y - 120) > 80 * 80)
        continue;
      EXPECT_LE(channel_spread(p), 2) << "at " << x << ", " << y << ": " << p;
      // The side turned from the key light is black.
      if (x > 170 && y > 130) {
        EXPECT_LE(p.red, 8) << "at " << x << ", " << y;
      }
      if (p.red > 150) {
        bright++;
        brightX += x;
        brightY += y;
      }
    }
  }
  ASSERT_GT(bright, 20);
  EXPECT_LT(brightX / bright, 160);
  EXPECT_LT(brightY / bright, 120);
}

TEST_F(LookTest, AFaceWithoutAMaterialIsLightGrey)
{
  pScene* scene = NewScene(0, 0, 0);
  add_square(scene, nullptr, 0, 0.5f);
  add_stand_in_light(scene);
  RenderModes record;
  rgb_color lit = CentreOf(scene, &record);
  EXPECT_LE(channel_spread(lit), 2) << lit;
  EXPECT_GE(lit.red, 190) << lit;
  EXPECT_LE(lit.red, 225) << lit;
  Change([](RenderModes& m) { m.lighting |= RenderModes::kLightingOff; });
  rgb_color unlit = Shot().At(160, 120);
  EXPECT_EQ(unlit.red, 204) << unlit;
  EXPECT_LE(channel_spread(unlit), 0) << unlit;
}

// Along a slanting edge the pixels it crosses blend the two sides.
TEST_F(LookTest, EdgesAreSmoothed)
{
  ASSERT_GE(view->Samples(), 4);
  pScene* scene = NewScene(0, 0, 1);
  pObject* o = new pObject("triangle", 3, 3, 1, 1);
  for (pPoint3 p : {pPoint3(-0.7f, -0.6f, 0), pPoint3(0.7f, -0.5f, 0), pPoint3(-0.2f, 0.6f, 0)})
    o->vertices->AddItem(p);
  o->faces.AddItem(new pFace(add_material(scene, 1, 0, 0), 0, 1, 2));
  scene->objects.AddItem(o);
  finish(scene);
  Show(scene, &modes);
  auto image = Shot();
  int32 blended = 0;
  for (int32 y = 0; y < 240; y++) {
    for (int32 x = 0; x < 320; x++) {
      rgb_color p = image.At(x, y);
      blended += p.red > 20 && p.red < 235 && p.blue > 20 && p.blue < 235;
    }
  }
  EXPECT_GT(blended, 150);
}

// Without a colour from the file the model stands on a dark vertical
// gradient; a plain colour asked for, or the file's, is flat.
TEST_F(LookTest, TheBackdropIsAGradientUnlessAPlainColourIsGiven)
{
  pScene* scene = NewScene(0, 0, 0);
  scene->backgroundGiven = false;
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.2f);
  finish(scene);
  Show(scene, &modes);
  auto image = Shot();
  rgb_color top = image.At(5, 2), bottom = image.At(5, 237);
  EXPECT_GT(int(top.red), int(bottom.red) + 30) << top << " over " << bottom;
  EXPECT_LE(channel_spread(top), 10);
  EXPECT_LT(top.red, 128) << "dark, so that light models stand out";
  EXPECT_PRED2(same_rgb, image.At(300, 2), top) << "rows are even";
  EXPECT_RGB(image, 160, 120, kRed);

  Locked([&] { view->SetBackgroundColour(pSpectra(1, 1, 0)); });
  Show(scene, &modes);
  image = Shot();
  EXPECT_RGB(image, 5, 2, make_color(255, 255, 0));
  EXPECT_RGB(image, 5, 237, make_color(255, 255, 0));
  Locked([&] { EXPECT_EQ(panel->GetPlainBackground(), true); });

  // Unticked in the panel: the gradient again; the file's colour wins over
  // it.
  ClickControl("background");
  ASSERT_TRUE(platform::headless::Settle(window));
  Show(scene, &modes);
  EXPECT_PRED2(same_rgb, Shot().At(5, 2), top);
  Locked([&] { scene->backgroundGiven = true; });
  Show(scene, &modes);
  EXPECT_RGB(Shot(), 5, 2, kBlack);
}

// The file's camera is one key away, and back; a view told to start with it
// opens there.
TEST_F(LookTest, TheFilesCameraIsOneKeyAway)
{
  pScene* scene = NewScene(0, 0, 0);
  add_cube(scene, add_material(scene, 1, 0, 0));
  finish(scene);
  scene->hasFileView = true;
  scene->fileView.SetTo(pPoint3(-3, -2, -4), pPoint3(0, 0, 0), 0);
  Locked([&] { view->FrameScene(scene); });
  Show(scene, &modes);
  pViewSys framed;
  Locked([&] { framed = scene->view; });
  EXPECT_FALSE(framed.from == scene->fileView.from);

  platform::headless::Image atFile = Redrawn([&] { PressKey("c"); });
  Locked([&] { EXPECT_TRUE(scene->view.from == scene->fileView.from); });
  EXPECT_GT(count_rgb(atFile, kViewRect, kRed), 1000) << "the cube in sight from there";
  Redrawn([&] { PressKey("c"); });
  Locked([&] {
    EXPECT_TRUE(scene->view.from.Eq(framed.from, 1e-5f));
    EXPECT_TRUE(scene->view.n.Eq(framed.n, 1e-5f));
  });

  Locked([&] {
    view->StartWithFileCamera(true);
    view->FrameScene(scene);
    EXPECT_TRUE(scene->view.from == scene->fileView.from);
  });
}
