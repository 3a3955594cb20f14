#include "app/render/Frustum.h"

#include <GL/gl.h>

#include <cmath>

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
