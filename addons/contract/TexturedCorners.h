#pragma once

#include "lib/sorvane/pTexPoint.h"
#include "platform/support/SupportDefs.h"

#include <vector>

class pObject;

// Texture coordinates a file gives per face corner, made into the scene's
// one coordinate per vertex: a vertex whose corners disagree is split, one
// copy for each distinct coordinate, and corners that agree share a copy.
// The first coordinate a vertex meets keeps its index, so the vertex list
// only grows at its end. A corner given no coordinate takes whatever its
// vertex has; a vertex given none gets (0, 0).
class TexturedCorners {
public:
  // For the object's faces as they are now; faces are not added meanwhile.
  explicit TexturedCorners(const pObject& object);

  void Set(int32 face, int32 corner, float s, float t);
  bool AnySet() const { return fAnySet; }

  // Splits the object's vertices (and its given normals) and fills its
  // texture coordinates; returns the number of vertices added.
  int32 Apply(pObject& object) const;

private:
  // The first corner of each face in fCoords, and one past the last.
  std::vector<int32> fFirst;
  std::vector<pTexPoint> fCoords;
  std::vector<bool> fGiven;
  bool fAnySet = false;
};
