// Flat shading with lighting: every face is lit by its own normal, not by
// the normal of one of its corners, which at a hard edge points half
// sideways.
#include "RenderTesting.h"

#include "viewer/render/FaceCorners.h"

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

// Counter-clockwise seen from +z points at +z, whatever the corner count,
// a bend out of the plane or a place far from the origin; no area, no
// direction.
TEST(FaceCornersTest, TheFaceNormalFollowsTheCornerOrder)
{
  struct Case {
    const char* name;
    std::vector<pPoint3> points;
    pVector3 normal;
  };
  const Case cases[] = {
      {"triangle", {pPoint3(0, 0, 0), pPoint3(1, 0, 0), pPoint3(0, 1, 0)}, pVector3(0, 0, 1)},
      {"clockwise", {pPoint3(0, 0, 0), pPoint3(0, 1, 0), pPoint3(1, 0, 0)}, pVector3(0, 0, -1)},
      {"bent quad",
       {pPoint3(0, 0, 0.1f), pPoint3(1, 0, -0.1f), pPoint3(1, 1, 0.1f), pPoint3(0, 1, -0.1f)},
       pVector3(0, 0, 1)},
      {"far away",
       {pPoint3(1e4f, 1e4f, 0), pPoint3(1e4f + 1, 1e4f, 0), pPoint3(1e4f + 1, 1e4f, 1),
        pPoint3(1e4f, 1e4f, 1)},
       pVector3(0, -1, 0)},
      {"collinear", {pPoint3(0, 0, 0), pPoint3(1, 1, 1), pPoint3(2, 2, 2)}, pVector3(0, 0, 0)},
  };
  for (const Case& c : cases) {
    std::vector<int32> corners;
    for (size_t i = 0; i < c.points.size(); i++)
      corners.push_back(int32(i));
    pVector3 n = face_corners::Normal(c.points.data(), corners.data(), int32(corners.size()));
    EXPECT_TRUE(n.Eq(c.normal, 1e-5f)) << c.name << ": " << n.x << " " << n.y << " " << n.z;
  }
}

// Each triangle comes out as a turn of its own corners whose last one, the
// corner OpenGL lights it by, no other triangle shares: a vertex of its own
// or a copy past the vertices once all three are taken.
TEST(FaceCornersTest, EveryTriangleIsLitByACornerOfItsOwn)
{
  // A tetrahedron, then one of its faces again.
  const int32 triangles[5][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {0, 2, 3}, {0, 1, 2}};
  const int32 vertexCount = 4;
  face_corners::Renumbering numbers(vertexCount);
  std::vector<uint32> indices;
  for (const auto& t : triangles) {
    pFace face(nullptr, t[0], t[1], t[2]);
    size_t from = indices.size();
    indices.insert(indices.end(), t, t + 3);
    numbers.Take(face);
    numbers.Renumber(face, indices, from);
  }
  numbers.Replace(&indices);
  ASSERT_EQ(indices.size(), 15u);
  std::vector<uint32> lit;
  for (int32 f = 0; f < 5; f++) {
    const uint32* out = &indices[size_t(f) * 3];
    uint32 last = out[2];
    lit.push_back(last);
    // Copies stand for the corner that is not among the first two.
    std::vector<int32> turned = {int32(out[0]), int32(out[1])};
    for (int32 k = 0; k < 3 && last >= uint32(vertexCount); k++) {
      if (triangles[f][k] != turned[0] && triangles[f][k] != turned[1])
        last = uint32(triangles[f][k]);
    }
    turned.push_back(int32(last));
    bool isTurn = false;
    for (int32 r = 0; r < 3; r++) {
      isTurn = isTurn
               || (turned[0] == triangles[f][r] && turned[1] == triangles[f][(r + 1) % 3]
                   && turned[2] == triangles[f][(r + 2) % 3]);
    }
    EXPECT_TRUE(isTurn) << "triangle " << f;
  }
  std::sort(lit.begin(), lit.end());
  EXPECT_EQ(std::unique(lit.begin(), lit.end()), lit.end()) << "a corner lights two triangles";
  EXPECT_GE(lit.back(), uint32(vertexCount)) << "the repeated face needs a copy";
}
