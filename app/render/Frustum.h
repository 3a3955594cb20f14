#pragma once

// The field of view as six planes in scene coordinates, from OpenGL's
// projection and model-view matrices (column-major, as glGetFloatv gives
// them). Used to leave out batches of faces of which nothing can show.
class Frustum {
public:
  Frustum(const float projection[16], const float modelView[16]);
  // From the matrices current in OpenGL; needs the GL context locked.
  static Frustum Current();

  // Whether the sphere lies wholly outside one of the planes.
  bool Excludes(const float centre[3], float radius) const;

private:
  // a, b, c, d with a x + b y + c z + d >= 0 inside; (a, b, c) of length 1.
  float fPlanes[6][4];
};
