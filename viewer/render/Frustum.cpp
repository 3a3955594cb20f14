#include "viewer/render/Frustum.h"

#include <GL/gl.h>

#include <cmath>

namespace {

float det3(const float a[3], const float b[3], const float c[3])
{
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
         + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

}  // namespace

// Each plane is the sum or the difference of the fourth row of
// projection x model-view and one of the other three.
Frustum::Frustum(const float projection[16], const float modelView[16])
{
  float clip[16];
  for (int column = 0; column < 4; column++) {
    for (int row = 0; row < 4; row++) {
      float sum = 0;
      for (int k = 0; k < 4; k++)
        sum += projection[k * 4 + row] * modelView[column * 4 + k];
      clip[column * 4 + row] = sum;
    }
  }
  for (int axis = 0; axis < 3; axis++) {
    for (int side = 0; side < 2; side++) {
      float* plane = fPlanes[axis * 2 + side];
      float sign = side == 0 ? 1.0f : -1.0f;
      for (int column = 0; column < 4; column++)
        plane[column] = clip[column * 4 + 3] + sign * clip[column * 4 + axis];
      float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      if (length > 0) {
        for (int i = 0; i < 4; i++)
          plane[i] /= length;
      }
    }
  }
  // A face's screen area has the sign of det(x, y, w rows x its corners),
  // which is its plane dotted with eye[i] = det(x; y; e_i; w), the point the
  // projection takes to x = y = w = 0.
  float rows[3][4];
  for (int column = 0; column < 4; column++) {
    rows[0][column] = clip[column * 4 + 0];
    rows[1][column] = clip[column * 4 + 1];
    rows[2][column] = clip[column * 4 + 3];
  }
  for (int i = 0; i < 4; i++) {
    float minors[3][3];
    for (int r = 0; r < 3; r++) {
      for (int column = 0, k = 0; column < 4; column++) {
        if (column != i)
          minors[r][k++] = rows[r][column];
      }
    }
    // Expanded along the third row.
    float sign = i % 2 == 0 ? 1.0f : -1.0f;
    fEye[i] = sign * det3(minors[0], minors[1], minors[2]);
  }
}

Frustum Frustum::Current()
{
  float projection[16];
  float modelView[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  return Frustum(projection, modelView);
}

// A little slack, so that rounding never leaves out a face at the edge.
bool Frustum::Excludes(const float centre[3], float radius) const
{
  float slack = radius * 1e-3f + 1e-5f;
  for (const float* plane : fPlanes) {
    float distance = plane[0] * centre[0] + plane[1] * centre[1] + plane[2] * centre[2] + plane[3];
    if (distance < -(radius + slack))
      return true;
  }
  return false;
}

bool Frustum::Contains(const float centre[3], float radius) const
{
  float slack = radius * 1e-3f + 1e-5f;
  for (const float* plane : fPlanes) {
    float distance = plane[0] * centre[0] + plane[1] * centre[1] + plane[2] * centre[2] + plane[3];
    if (distance < radius + slack)
      return false;
  }
  return true;
}

// For a face of unit normal n through a point p of the sphere, its plane
// dotted with the eye is n . (e - w c) - w n . (p - c), e and w the eye's
// parts and c the centre: the first term is bounded through the cone, the
// second by w r.
Frustum::Winding Frustum::WindingOf(const NormalCone& cone, const float centre[3],
                                    float radius) const
{
  if (cone.cosSpread <= 0)
    return Winding::kMixed;
  float d[3];
  for (int i = 0; i < 3; i++)
    d[i] = fEye[i] - fEye[3] * centre[i];
  float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  float offset = std::fabs(fEye[3]) * radius * 1.001f + length * 1e-3f;
  if (length == 0)
    return Winding::kMixed;
  float cosAngle = (cone.axis[0] * d[0] + cone.axis[1] * d[1] + cone.axis[2] * d[2]) / length;
  cosAngle = std::fmax(-1.0f, std::fmin(1.0f, cosAngle));
  float sinAngle = std::sqrt(1 - cosAngle * cosAngle);
  // The least and the greatest n . d over the cone.
  float least = cosAngle < -cone.cosSpread
                    ? -length
                    : length * (cosAngle * cone.cosSpread - sinAngle * cone.sinSpread);
  float greatest = cosAngle > cone.cosSpread
                       ? length
                       : length * (cosAngle * cone.cosSpread + sinAngle * cone.sinSpread);
  if (least > offset)
    return Winding::kCounterClockwise;
  if (greatest < -offset)
    return Winding::kClockwise;
  return Winding::kMixed;
}
