#pragma once

// The directions of a batch of faces' normals: all within `spread` (as its
// cosine and sine) of the unit `axis`. A spread of a quarter turn or more
// tells nothing.
struct NormalCone {
  float axis[3] = {0, 0, 1};
  float cosSpread = -1;
  float sinSpread = 0;
};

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
  // Whether the sphere lies wholly inside all of them.
  bool Contains(const float centre[3], float radius) const;

  enum class Winding { kMixed, kCounterClockwise, kClockwise };
  // How every face with a normal in `cone` and corners in the sphere winds
  // on the screen, when they all wind the same way.
  Winding WindingOf(const NormalCone& cone, const float centre[3], float radius) const;

private:
  // a, b, c, d with a x + b y + c z + d >= 0 inside; (a, b, c) of length 1.
  float fPlanes[6][4];
  // The centre of projection in homogeneous scene coordinates (w = 0 for an
  // orthographic view: the direction towards the viewer), scaled so that a
  // face of plane p winds counter-clockwise on the screen when p . eye > 0.
  float fEye[4];
};
