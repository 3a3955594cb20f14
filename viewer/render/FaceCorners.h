#pragma once

#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/pVector3.h"
#include "platform/support/SupportDefs.h"

#include <utility>
#include <vector>

class pFace;
class pObject;

// Geometry for flat lighting. OpenGL lights a flat face with the normal of
// one of its corners (the provoking vertex: a triangle's or quad's last, a
// polygon's first), and a vertex normal at a hard edge points half
// sideways; so here that corner carries the face's normal. A triangle is
// turned so that a vertex no other triangle lights comes last, and lit
// there (a copy of its last corner after the vertices when all three are
// taken); every other face gets vertices of its own, one per corner, all
// carrying its normal, numbered after those. Faces are taken in face order,
// those with three corners or more that all name one of the vertices.
namespace face_corners {

// Floats per point in a point buffer: the position, then the normal.
constexpr int32 kPointFloats = 6;

// Whether the face is drawn and numbered.
bool Drawn(const pFace& face, int32 vertexCount);

// The unit normal of the face by Newell's method, towards the side from
// which its corners run counter-clockwise; zero for a face with no area.
pVector3 Normal(const pPoint3* points, const int32* corners, int32 count);

// Makes the object's point buffer (GL context locked): position and
// normal, six floats, of the vertices and the corners of their own, then
// the line points with zero normals; none when that is empty. Returns where
// the line points start.
int32 Upload(const pObject& object, uint32* buffer);

// Turns the face indices of a pass, in vertex numbers, into these numbers.
// Every numbered face goes through Take, in face order, whether the pass
// draws it or not; those drawn then through Renumber.
class Renumbering {
public:
  explicit Renumbering(int32 vertexCount);
  void Take(const pFace& face);
  // The indices the face added from `from` on: its corners in order, or the
  // triangles cut from them.
  void Renumber(const pFace& face, const std::vector<uint32>& indices, size_t from);
  // The renumbered indices, in place of the vertex numbers.
  void Replace(std::vector<uint32>* indices);

  // Of the face last taken: a triangle's lit corner and its number, or
  // where the corners of its own start; and the next free number.
  int32 fCorner = 0;
  uint32 fProvoking = 0;
  uint32 fFirst = 0;
  uint32 fNext;

private:
  std::vector<bool> fClaimed;
  std::vector<uint32> fIndices;
  std::vector<std::pair<int32, int32>> fLookup;
};

}  // namespace face_corners
