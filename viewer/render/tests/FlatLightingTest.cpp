// Flat shading with lighting: every face is lit by its own normal, not by
// the normal of one of its corners, which at a hard edge points half
// sideways.
#include "RenderTesting.h"

#include "lib/sorvane/pColor.h"
#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Outline {
  const char* name;
  std::vector<pPoint3> corners;  // counter-clockwise seen from +z
  bool triangles = false;        // every face cut into a fan
};

std::vector<pPoint3> pentagon()
{
  std::vector<pPoint3> corners;
  for (int32 i = 0; i < 5; i++) {
    float a = float(M_PI) / 2 + 2 * float(M_PI) * i / 5;
    corners.push_back(pPoint3(0.5f * std::cos(a), 0.5f * std::sin(a), 0));
  }
  return corners;
}

// A square (quads; or triangles, more of them than vertices), a pentagon (a
// polygon) and an L (a concave front face, cut into triangles).
const Outline kOutlines[] = {
    {"square",
     {pPoint3(-0.5f, -0.5f, 0), pPoint3(0.5f, -0.5f, 0), pPoint3(0.5f, 0.5f, 0),
      pPoint3(-0.5f, 0.5f, 0)}},
    {"square in triangles",
     {pPoint3(-0.5f, -0.5f, 0), pPoint3(0.5f, -0.5f, 0), pPoint3(0.5f, 0.5f, 0),
      pPoint3(-0.5f, 0.5f, 0)},
     true},
    {"pentagon", pentagon()},
    {"L",
     {pPoint3(-0.5f, -0.5f, 0), pPoint3(0.5f, -0.5f, 0), pPoint3(0.5f, 0, 0), pPoint3(0, 0, 0),
      pPoint3(0, 0.5f, 0), pPoint3(-0.5f, 0.5f, 0)}},
};

// The outline from z = -0.5 to z = 0.5, wound counter-clockwise seen from
// outside; only its front face (at z = 0.5, towards the eye) shows. With
// `alone`, just that front face.
void add_prism(pScene* scene, pMaterial* m, const Outline& outline, bool alone)
{
  int32 n = int32(outline.corners.size());
  pObject* o = new pObject(outline.name, 2 * n, 4, n + 2, 4);
  for (float z : {0.5f, -0.5f}) {
    for (const pPoint3& p : outline.corners)
      o->vertices->AddItem(pPoint3(p.x, p.y, z));
  }
  auto add = [&](const std::vector<int32>& corners) {
    if (!outline.triangles) {
      o->faces.AddItem(new pFace(m, int32(corners.size()), corners.data()));
      return;
    }
    for (size_t i = 1; i + 1 < corners.size(); i++)
      o->faces.AddItem(new pFace(m, corners[0], corners[i], corners[i + 1]));
  };
  std::vector<int32> front, back;
  for (int32 i = 0; i < n; i++) {
    front.push_back(i);
    back.push_back(2 * n - 1 - i);
  }
  add(front);
  if (!alone) {
    add(back);
    for (int32 i = 0; i < n; i++) {
      int32 next = (i + 1) % n;
      add({i, i + n, next + n, next});
    }
  }
  scene->objects.AddItem(o);
}

}  // namespace

class FlatLightingTest : public RenderTest {
protected:
  // Lit from the eye (the scene has no light), the camera 1 away from the
  // front face.
  pScene* Scene(const Outline& outline, bool alone)
  {
    pScene* scene = NewScene(0, 0, 0);
    add_prism(scene, add_material(scene, 0.2f, 0.8f, 0.3f), outline, alone);
    finish(scene);
    scene->view.SetTo(1.5f, pPoint3(0, 0, 0));
    return scene;
  }
};

// The front face of each prism looks as the same face alone, whose corners'
// normals are the face's own: one colour, bright, all over; smooth shading
// keeps the corners' normals; unlit, the faces have their colour.
TEST_F(FlatLightingTest, AFaceTowardsTheEyeIsLitAsSeenHeadOn)
{
  for (const Outline& outline : kOutlines) {
    SCOPED_TRACE(outline.name);
    RenderModes lit;
    lit.lighting = 0;
    Show(Scene(outline, true), &lit);
    auto alone = Shot();
    rgb_color headOn = alone.At(160, 120);
    EXPECT_GT(headOn.green, 180) << headOn;
    int32 faceArea = count_rgb(alone, kViewRect, headOn);
    EXPECT_GT(faceArea, 20000);

    RenderModes prismModes = lit;
    Show(Scene(outline, false), &prismModes);
    auto flat = Shot();
    EXPECT_RGB(flat, 160, 120, headOn);
    // Only where the sides meet the front face at its edge may they show.
    EXPECT_GT(count_rgb(flat, kViewRect, headOn), faceArea * 98 / 100);

    Change([](RenderModes& m) { m.shading = RenderModes::kSmooth; });
    auto smooth = Shot();
    EXPECT_LT(count_rgb(smooth, kViewRect, headOn), faceArea / 2);

    Change([](RenderModes& m) {
      m.shading = RenderModes::kFlat;
      m.lighting = RenderModes::kLightingOff;
    });
    auto unlit = Shot();
    pColor c(pSpectra(0.2f, 0.8f, 0.3f));
    rgb_color colour = make_color(c.r, c.g, c.b);
    EXPECT_RGB(unlit, 160, 120, colour);
    EXPECT_GT(count_rgb(unlit, kViewRect, colour), faceArea * 98 / 100);

    // Back to flat and lit, after the other forms were drawn.
    Change([](RenderModes& m) { m.lighting = 0; });
    EXPECT_GT(count_rgb(Shot(), kViewRect, headOn), faceArea * 98 / 100);
  }
}

// Lighting turned on from the defaults lights both sides of a face: seen
// from behind, a lone face looks as it does from the front; lit on one side
// only, its back is dark.
TEST_F(FlatLightingTest, LightingOnFromTheDefaultsLightsTheBackOfAFaceToo)
{
  RenderModes front;
  front.lighting &= ~RenderModes::kLightingOff;
  pScene* scene = Scene(kOutlines[0], true);
  Show(scene, &front);
  rgb_color headOn = Shot().At(160, 120);
  int32 faceArea = count_rgb(Shot(), kViewRect, headOn);
  EXPECT_GT(faceArea, 20000);
  RenderModes back = front;
  Locked([&] { scene->view.RotateV(float(M_PI)); });
  Show(scene, &back);
  auto behind = Shot();
  EXPECT_RGB(behind, 160, 120, headOn);
  int32 seen = 320 * 240 - count_rgb(behind, kViewRect, kBlack);
  EXPECT_GT(seen, 5000);
  EXPECT_GT(count_rgb(behind, kViewRect, headOn), seen * 98 / 100);
  Change([](RenderModes& m) { m.lighting = 0; });
  EXPECT_EQ(count_rgb(Shot(), kViewRect, headOn), 0);
}

// The line points follow the faces' own corners in the buffer: a segment
// beside the prism is drawn where it is, lit or not.
TEST_F(FlatLightingTest, ASegmentBesideLitFacesStaysInPlace)
{
  pScene* scene = Scene(kOutlines[0], false);
  scene->background.Set(0, 0, 1);
  pObject* o = scene->objects[0];
  o->linePoints.SetAlloc(2, 2);
  o->linePoints.AddItem(pPoint3(0.6f, -0.3f, 0.5f));
  o->linePoints.AddItem(pPoint3(0.6f, 0.3f, 0.5f));
  o->lines.SetAlloc(1, 1);
  o->lines.AddItem(pSegment(0, 1));
  modes.lighting = 0;
  Show(scene, &modes);
  const BRect beside(270, 0, 300, 239);
  int32 strip = 31 * 240;
  int32 lit = strip - count_rgb(Shot(), beside, kBlue);
  EXPECT_GT(lit, 100);
  Change([](RenderModes& m) { m.lighting = RenderModes::kLightingOff; });
  EXPECT_EQ(strip - count_rgb(Shot(), beside, kBlue), lit);
}
