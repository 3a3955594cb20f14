// Which spheres the field of view leaves out: only those wholly outside it.
#include "viewer/render/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// As gluPerspective makes it: the eye at the origin looking along -z.
void perspective(float fovy, float aspect, float zNear, float zFar, float out[16])
{
  float f = 1.0f / std::tan(fovy * float(M_PI) / 360.0f);
  for (int i = 0; i < 16; i++)
    out[i] = 0;
  out[0] = f / aspect;
  out[5] = f;
  out[10] = (zFar + zNear) / (zNear - zFar);
  out[11] = -1;
  out[14] = 2 * zFar * zNear / (zNear - zFar);
}

struct Case {
  float centre[3];
  float radius;
  bool excluded;
};

}  // namespace

// Orthographic unit cube: the planes are x, y, z = +-1.
TEST(Frustum, LeavesOutOnlySpheresWhollyOutsideTheCube)
{
  Frustum view(kIdentity, kIdentity);
  const Case cases[] = {
      {{0, 0, 0}, 0.1f, false},     {{1.2f, 0, 0}, 0.1f, true}, {{-1.2f, 0, 0}, 0.1f, true},
      {{0, 1.05f, 0}, 0.1f, false}, {{0, -3, 0}, 1, true},      {{0, 0, 2.5f}, 1, true},
      {{0, 0, -1.9f}, 1, false},    {{5, 5, 5}, 10, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.Excludes(c.centre, c.radius), c.excluded)
        << "(" << c.centre[0] << ", " << c.centre[1] << ", " << c.centre[2] << ") r " << c.radius;
  }
}

// The camera moved back by 5 (model-view translation): a sphere at the
// scene's origin is ahead of it, one behind the eye or past the far plane
// is not.
TEST(Frustum, FollowsThePerspectiveAndTheCamera)
{
  float projection[16];
  perspective(60, 4.0f / 3.0f, 0.15f, 120, projection);
  float modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1};
  Frustum view(projection, modelView);
  const Case cases[] = {
      {{0, 0, 0}, 0.5f, false},   {{0, 0, 6}, 0.5f, true},     {{0, 0, -200}, 1, true},
      {{0, 3.2f, 0}, 0.1f, true}, {{0, 3.2f, 0}, 0.5f, false}, {{3.2f, 0, 0}, 0.1f, false},
      {{4.5f, 0, 0}, 0.1f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.Excludes(c.centre, c.radius), c.excluded)
        << "(" << c.centre[0] << ", " << c.centre[1] << ", " << c.centre[2] << ") r " << c.radius;
  }
}
