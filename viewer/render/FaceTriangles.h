#pragma once

#include "lib/sorvane/pFace.h"
#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/pVector3.h"
#include "platform/support/SupportDefs.h"

#include <vector>

// Faces of more than three corners drawn as one polygon must be convex: a
// concave one is cut into triangles instead. The corners are indices into
// `points`, all in range.
namespace face_triangles {

// Whether the face can be drawn: three corners or more, all naming one of
// the vertexCount vertices.
inline bool Drawable(const pFace& face, int32 vertexCount)
{
  if (face.CountVertices() < 3)
    return false;
  for (int32 i = 0; i < face.CountVertices(); i++) {
    if (face[i] < 0 || face[i] >= vertexCount)
      return false;
  }
  return true;
}

// The unit normal of the face by Newell's method, towards the side from
// which its corners run counter-clockwise; zero for a face with no area.
pVector3 Normal(const pPoint3* points, const int32* corners, int32 count);

bool IsConvex(const pPoint3* points, const int32* corners, int32 count);
// Appends the triangles, in the face's own turning sense, as corner
// indices; a face that cannot be cut cleanly (degenerate, too large) is
// cut as a fan.
void Cut(const pPoint3* points, const int32* corners, int32 count, std::vector<uint32>* out);

}  // namespace face_triangles
