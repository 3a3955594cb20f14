#pragma once

#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/pVector3.h"

// The camera of a scene: an eye (from) looking at a target (to) at a
// distance, with the unit frame u (right), v (up), n (viewing direction),
// u = v x n, and the viewing matrix last built from them.
class pViewSys {
public:
  float matrix[16];
  float distance;
  pPoint3 to;
  pPoint3 from;
  pVector3 u;
  pVector3 v;
  pVector3 n;

  pViewSys();

  void SetDefault();
  // The eye goes to (0, 0, -d) whatever the target.
  void SetTo(float d, const pPoint3& target);
  // Roll turns the up vector about the world Z axis, in radians.
  void SetTo(const pPoint3& eye, const pPoint3& target, float roll);

  // Turns the frame about an axis through the target; the eye orbits it.
  void Rotate(const pVector3& axis, float angle);
  void RotateU(float angle);
  void RotateV(float angle);
  void RotateN(float angle);
  void Zoom(float dz);

  // The viewing matrix in the column order glLoadMatrixf reads.
  void BuildMatrix();
  // The same transform in row-major order.
  void BuildMatrix2();
  float* GetMatrix() { return matrix; }
  const float* GetMatrix() const { return matrix; }

private:
  void SetFrame(const pVector3& direction);
};
