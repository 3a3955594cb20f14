// What the user sees of a model at its first picture: its outside, whatever
// its winding, all of it, lit when asked; and the mouse turning it.
#include "RenderTesting.h"
#include "SphereVertices.h"

#include "lib/sorvane/pDirectionalLight.h"
#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pSpotlight.h"
#include "lib/sorvane/pViewSys.h"

#include <algorithm>

namespace {

const rgb_color kFaceColours[6] = {make_color(255, 0, 0),   make_color(0, 255, 0),
                                   make_color(255, 255, 0), make_color(255, 0, 255),
                                   make_color(0, 255, 255), make_color(255, 255, 255)};

// A cube of side 1 at the origin, each face its own colour, wound
// counter-clockwise seen from outside: +x, -x, +y, -y, +z (towards the
// eye), -z.
void add_cube(pScene* scene)
{
  pObject* o = new pObject("cube", 8, 8, 6, 6);
  for (int32 i = 0; i < 8; i++)
    o->vertices->AddItem(pPoint3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
  const int32 faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                             {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
  for (int32 f = 0; f < 6; f++) {
    rgb_color c = kFaceColours[f];
    pMaterial* m = add_material(scene, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f);
    o->faces.AddItem(new pFace(m, faces[f][0], faces[f][1], faces[f][2], faces[f][3]));
  }
  scene->objects.AddItem(o);
}

pObject* add_triangle(pScene* scene, pMaterial* m, bool clockwise)
{
  pObject* o = new pObject("triangle", 3, 3, 1, 1);
  o->vertices->AddItem(pPoint3(-0.5f, -0.5f, 0));
  o->vertices->AddItem(pPoint3(0.5f, -0.5f, 0));
  o->vertices->AddItem(pPoint3(0, 0.5f, 0));
  o->faces.AddItem(clockwise ? new pFace(m, 0, 2, 1) : new pFace(m, 0, 1, 2));
  scene->objects.AddItem(o);
  return o;
}

// A sphere of radius 1 at the origin wound counter-clockwise seen from
// outside, its cells as quads or as two triangles, in stack order or
// shuffled: shuffled, the batches it is drawn in face every way.
pObject* add_sphere(pScene* scene, pMaterial* m, bool quads, bool shuffled)
{
  const int32 stacks = 40;
  const int32 slices = 80;
  pObject* o = new pObject("sphere", (stacks + 1) * (slices + 1), 16, 2 * stacks * slices, 16);
  add_sphere_vertices(o, stacks, slices);
  std::vector<pFace*> faces;
  for (int32 i = 0; i < stacks; i++) {
    for (int32 j = 0; j < slices; j++) {
      int32 a = i * (slices + 1) + j;
      int32 b = a + slices + 1;
      if (quads) {
        faces.push_back(new pFace(m, a, b, b + 1, a + 1));
      } else {
        faces.push_back(new pFace(m, a, b, a + 1));
        faces.push_back(new pFace(m, a + 1, b, b + 1));
      }
    }
  }
  if (shuffled) {
    uint32 seed = 12345;
    for (size_t i = faces.size() - 1; i > 0; i--) {
      seed = seed * 1103515245u + 12345u;
      std::swap(faces[i], faces[(seed >> 8) % (i + 1)]);
    }
  }
  for (pFace* face : faces)
    o->faces.AddItem(face);
  scene->objects.AddItem(o);
  return o;
}

}  // namespace

class PictureTest : public RenderTest {
protected:
  // Fits the scene into the unit sphere and frames it, as a loaded world.
  void ShowFramed(pScene* scene)
  {
    pSphere unit(pPoint3(0, 0, 0), 1);
    scene->Preprocess(&unit, nullptr, 0, 1);
    Locked([&] { view->FrameScene(scene); });
    Show(scene, &modes);
  }

  pViewSys Camera(pScene* scene)
  {
    pViewSys camera;
    Locked([&] { camera = scene->view; });
    return camera;
  }
};

// With either culling that keeps front faces, or none, only the face
// towards the eye shows; culling counter-clockwise faces shows the inside.
TEST_F(PictureTest, ASixColouredCubeShowsOnlyTheFaceTowardsTheEye)
{
  pScene* scene = NewScene(0, 0, 0);
  add_cube(scene);
  ShowFramed(scene);
  for (int16 culling : {RenderModes::kCullOff, RenderModes::kCullClockwise}) {
    Change([&](RenderModes& m) { m.culling = culling; });
    auto image = Shot();
    EXPECT_RGB(image, 160, 120, kFaceColours[4]) << "culling " << std::hex << culling;
    for (int32 f = 0; f < 6; f++) {
      int32 seen = count_rgb(image, kViewRect, kFaceColours[f]);
      if (f == 4)
        EXPECT_GT(seen, 2000) << "culling " << std::hex << culling;
      else
        EXPECT_EQ(seen, 0) << "face " << f << ", culling " << std::hex << culling;
    }
  }
  Change([](RenderModes& m) { m.culling = RenderModes::kCullCounterClockwise; });
  EXPECT_RGB(Shot(), 160, 120, kFaceColours[5]);
}

TEST_F(PictureTest, OneTriangleIsVisibleWoundEitherWay)
{
  for (bool clockwise : {false, true}) {
    pScene* scene = NewScene(0, 0, 1);
    add_triangle(scene, add_material(scene, 1, 0, 0), clockwise);
    ShowFramed(scene);
    EXPECT_RGB(Shot(), 160, 120, kRed) << (clockwise ? "clockwise" : "counter-clockwise");
  }
}

// The model fits whatever the view's aspect: a wide and a tall view both
// leave background on all four sides of a square model, which fills at
// least 80 % of the narrower side.
TEST_F(PictureTest, TheFirstPictureShowsTheWholeModelWithBackgroundAllRound)
{
  for (BPoint size : {BPoint(319, 239), BPoint(319, 99), BPoint(99, 239)}) {
    Locked([&] { view->ResizeTo(size.x, size.y); });
    ASSERT_TRUE(platform::headless::Settle(window));
    pScene* scene = NewScene(0, 0, 1);
    add_square(scene, add_material(scene, 1, 0, 0), 0, 1.0f);
    ShowFramed(scene);
    auto image = Shot();
    BRect all(0, 0, size.x, size.y);
    int32 border = count_rgb(image, BRect(0, 0, size.x, 1), kBlue)
                   + count_rgb(image, BRect(0, size.y - 1, size.x, size.y), kBlue)
                   + count_rgb(image, BRect(0, 0, 1, size.y), kBlue)
                   + count_rgb(image, BRect(size.x - 1, 0, size.x, size.y), kBlue);
    EXPECT_EQ(border, 2 * 2 * int32(size.x + 1) + 2 * 2 * int32(size.y + 1))
        << size.x + 1 << " x " << size.y + 1;
    EXPECT_RGB(image, int32(size.x / 2), int32(size.y / 2), kRed);
    int32 across = 0, up = 0;
    for (int32 x = 0; x <= int32(size.x); x++)
      across += same_rgb(image.At(x, int32(size.y / 2)), kRed);
    for (int32 y = 0; y <= int32(size.y); y++)
      up += same_rgb(image.At(int32(size.x / 2), y), kRed);
    float narrower = std::min(size.x, size.y) + 1;
    EXPECT_GE(std::min(across, up), int32(0.8f * narrower)) << across << " x " << up;
  }
}

// A keyhole-like concave face: an L whose notch must stay background.
TEST_F(PictureTest, AConcaveFaceIsDrawnAsItsOutlineNotItsHull)
{
  pScene* scene = NewScene(0, 0, 1);
  pObject* o = new pObject("L", 6, 6, 1, 1);
  for (pPoint3 p : {pPoint3(-1, -1, 0), pPoint3(1, -1, 0), pPoint3(1, 0, 0), pPoint3(0, 0, 0),
                    pPoint3(0, 1, 0), pPoint3(-1, 1, 0)})
    o->vertices->AddItem(p);
  const int32 corners[6] = {0, 1, 2, 3, 4, 5};
  o->faces.AddItem(new pFace(add_material(scene, 1, 0, 0), 6, corners));
  scene->objects.AddItem(o);
  ShowFramed(scene);
  auto image = Shot();
  EXPECT_RGB(image, 160 - 30, 120 + 30, kRed);
  EXPECT_RGB(image, 160 + 30, 120 + 30, kRed);
  EXPECT_RGB(image, 160 - 30, 120 - 30, kRed);
  EXPECT_RGB(image, 160 + 30, 120 - 30, kBlue);
}

TEST_F(PictureTest, DraggingTurnsOrRollsTheCameraAndTheWheelZooms)
{
  pScene* scene = NewScene(0, 0, 1);
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.5f);
  ShowFramed(scene);
  pViewSys start = Camera(scene);
  auto drag = [&](BPoint from, BPoint to, uint32 buttons, uint32 mods) {
    ASSERT_EQ(platform::headless::MouseDown(window, from, buttons), B_OK);
    if (mods != 0) {
      ASSERT_EQ(platform::headless::KeyDown(window, "", mods), B_OK);
    }
    for (int32 i = 1; i <= 4; i++)
      platform::headless::MouseMoved(
          window, from + BPoint((to.x - from.x) * i / 4, (to.y - from.y) * i / 4));
    ASSERT_EQ(platform::headless::MouseUp(window, to), B_OK);
    ASSERT_TRUE(platform::headless::Settle(window));
  };
  // Across turns about the up vector: the up vector stays, the eye moves.
  drag(BPoint(100, 120), BPoint(180, 120), B_PRIMARY_MOUSE_BUTTON, 0);
  pViewSys turned = Camera(scene);
  EXPECT_FALSE(turned.from.Eq(start.from, 1e-3f));
  EXPECT_TRUE(turned.v.Eq(start.v, 1e-4f));
  EXPECT_NEAR(turned.distance, start.distance, 1e-4f);
  // Middle drag rolls: the viewing direction stays, up turns.
  drag(BPoint(100, 120), BPoint(180, 120), B_TERTIARY_MOUSE_BUTTON, 0);
  pViewSys rolled = Camera(scene);
  EXPECT_TRUE(rolled.n.Eq(turned.n, 1e-4f));
  EXPECT_FALSE(rolled.v.Eq(turned.v, 1e-3f));
  // A notch towards the user zooms out as '7' does.
  SettleView();
  int32 before = view->Passes();
  ASSERT_EQ(platform::headless::Wheel(window, BPoint(160, 120), 1), B_OK);
  ASSERT_TRUE(platform::headless::Settle(window));
  EXPECT_GT(Camera(scene).distance, rolled.distance);
  EXPECT_TRUE(view->WaitForPasses(before));
  // Escape gives the first picture back.
  const char escape[] = {B_ESCAPE, 0};
  PressKey(escape);
  ASSERT_TRUE(platform::headless::Settle(window));
  pViewSys back = Camera(scene);
  EXPECT_TRUE(back.from.Eq(start.from, 1e-4f));
  EXPECT_TRUE(back.v.Eq(start.v, 1e-4f));
}

// A scene without a light of its own is lit from the eye; a world shown
// after one with a narrow spotlight is lit by its own light alone. The
// triangles face the eye, so that their normals do.
TEST_F(PictureTest, LightingNeverGivesABlackModel)
{
  pScene* spot = NewScene(0, 0, 0);
  add_square(spot, add_material(spot, 1, 1, 1), 0, 0.5f);
  spot->lights.AddItem(new pSpotlight("narrow", pPoint3(5, 5, 5), pVector3(1, 1, 1), 100, 1));
  spot->lights[0]->SetAmbientAndDiffuse(pSpectra(1, 1, 1));
  RenderModes spotModes;
  spotModes.lighting = 0;
  pSphere unit(pPoint3(0, 0, 0), 1);
  spot->Preprocess(&unit, nullptr, 0, 1);
  Show(spot, &spotModes);

  pScene* plain = NewScene(0, 0, 0);
  add_triangle(plain, add_material(plain, 1, 1, 1), false);
  plain->lights.AddItem(new pDirectionalLight("front", pVector3(0, 0, 1)));
  plain->lights[0]->SetAmbientAndDiffuse(pSpectra(1, 1, 1));
  modes.lighting = 0;
  ShowFramed(plain);
  rgb_color lit = Shot().At(160, 120);
  EXPECT_GT(int(lit.red) + lit.green + lit.blue, 600) << lit;

  pScene* dark = NewScene(0, 0, 0);
  add_triangle(dark, add_material(dark, 1, 1, 1), false);
  RenderModes darkModes;
  darkModes.lighting = 0;
  pSphere unit2(pPoint3(0, 0, 0), 1);
  dark->Preprocess(&unit2, nullptr, 0, 1);
  Locked([&] { view->FrameScene(dark); });
  Show(dark, &darkModes);
  rgb_color headlit = Shot().At(160, 120);
  EXPECT_GT(int(headlit.red) + headlit.green + headlit.blue, 600) << headlit;
}

// A large grid seen from close by: its faces are drawn in chunks, those out
// of sight left out; whatever the camera, none that shows goes missing.
TEST_F(PictureTest, ACloseViewOfALargeGridHasNoHoles)
{
  pScene* scene = NewScene();
  add_square(scene, add_material(scene, 1, 0, 0), 0, 4, 64);
  finish(scene);
  scene->view.SetTo(1.5f, pPoint3(0, 0, 0));
  Show(scene, &modes);
  EXPECT_EQ(count_rgb(Shot(), kViewRect, kRed), 320 * 240);
  for (const char* key : {"4", "4", "8", "3", "7", "7"}) {
    platform::headless::Image frame = Redrawn([&] { PressKey(key); });
    EXPECT_EQ(count_rgb(frame, kViewRect, kRed), 320 * 240) << "after key '" << key << "'";
  }
}

// Batches of faces that culling would wholly discard are left out: the
// picture is the one the same faces in no useful order give, whatever the
// culling, the projection and the camera.
TEST_F(PictureTest, CulledSphereLooksTheSameWhateverItsFaceOrder)
{
  struct Case {
    int16 culling;
    int16 projection;
    bool quads;
    float turn;
    // Lit flat faces are drawn from corners of their own.
    bool lit = false;
  };
  const Case cases[] = {
      {RenderModes::kCullCounterClockwise, RenderModes::kPerspective, false, 0},
      {RenderModes::kCullClockwise, RenderModes::kPerspective, false, 0.7f},
      {RenderModes::kCullClockwise, RenderModes::kPerspective, true, 2.0f},
      {RenderModes::kCullCounterClockwise, RenderModes::kOrthographic, true, 0.4f},
      {RenderModes::kCullClockwise, RenderModes::kOrthographic, false, 3.0f},
      {RenderModes::kCullCounterClockwise, RenderModes::kPerspective, false, 0.7f, true},
      {RenderModes::kCullClockwise, RenderModes::kPerspective, true, 2.0f, true},
  };
  pScene* spheres[2][2];
  for (int quads = 0; quads < 2; quads++) {
    for (int shuffled = 0; shuffled < 2; shuffled++) {
      pScene* scene = NewScene(0, 0, 1);
      add_sphere(scene, add_material(scene, 1, 0, 0), quads == 1, shuffled == 1);
      finish(scene);
      spheres[quads][shuffled] = scene;
    }
  }
  for (const Case& c : cases) {
    std::vector<uint32> pictures[2];
    for (int shuffled = 0; shuffled < 2; shuffled++) {
      pScene* scene = spheres[c.quads][shuffled];
      Locked([&] {
        modes.culling = c.culling;
        modes.projection = c.projection;
        modes.lighting = c.lit ? 0 : 1;
        scene->view.SetTo(1.5f, pPoint3(0, 0, 0));
        scene->view.RotateV(c.turn);
        scene->view.RotateU(c.turn / 2);
      });
      Show(scene, &modes);
      pictures[shuffled] = Shot().Crop(kViewRect).pixels;
    }
    SCOPED_TRACE(testing::Message() << "culling " << c.culling << " projection " << c.projection
                                    << (c.quads ? " quads" : " triangles") << " turn " << c.turn
                                    << (c.lit ? " lit" : ""));
    if (c.lit) {
      // Which corner lights a face follows the face order: the faces drawn
      // must be the same.
      int32 covered = 0;
      int32 differ = 0;
      for (size_t i = 0; i < pictures[0].size(); i++) {
        bool drawn = (pictures[0][i] & 0xFFFFFF) != 0x0000FF;
        covered += drawn;
        differ += drawn != ((pictures[1][i] & 0xFFFFFF) != 0x0000FF);
      }
      EXPECT_GT(covered, 1000);
      EXPECT_EQ(differ, 0);
      continue;
    }
    int32 red = 0;
    for (uint32 pixel : pictures[0])
      red += (pixel & 0xFFFFFF) == 0xFF0000;
    EXPECT_GT(red, 1000);
    EXPECT_TRUE(pictures[0] == pictures[1]);
  }
}

// A sheet lying flat across the front view (a floor, a wall seen from its
// end) opens looking at its broad side, not at its edge.
TEST_F(PictureTest, AModelFlatAcrossTheFrontViewIsSeenFromItsBroadSide)
{
  for (int flatAxis : {0, 1}) {
    SCOPED_TRACE(flatAxis == 0 ? "thin in x" : "thin in y");
    pScene* scene = NewScene(0, 0, 0);
    pMaterial* red = add_material(scene, 1, 0, 0);
    pObject* o = new pObject("sheet", 4, 0, 1, 0);
    for (int corner = 0; corner < 4; corner++) {
      float a = corner == 1 || corner == 2 ? 1.0f : -1.0f, b = corner >= 2 ? 1.0f : -1.0f;
      o->vertices->AddItem(flatAxis == 0 ? pPoint3(0, a, b) : pPoint3(a, 0, b));
    }
    o->faces.AddItem(new pFace(red, 0, 1, 2, 3));
    scene->objects.AddItem(o);
    ShowFramed(scene);
    EXPECT_GT(count_rgb(Shot(), kViewRect, kRed), 320 * 240 / 8);
  }
}
