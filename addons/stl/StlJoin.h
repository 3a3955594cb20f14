#pragma once

#include "lib/sorvane/SorvaneVertexIndex.h"

#include <vector>

// Joins the corners of a binary file into shared vertices: equal positions
// (-0 equal to +0) get one vertex, numbered in the order the corners first
// name them. Neighbouring facets share corners, so a corner equal to one
// of the two facets before it takes that corner's vertex at once; the
// others are looked up in the list's index, each lookup fetching the slot
// of one further on, so that their misses in a large table overlap.
class StlJoin {
public:
  // Corners go to `points` from now on, about `vertices` of them new.
  void Start(pPointsArray* points, int32 vertices);
  // The vertex index of each of n corners, new vertices appended to the
  // list in corner order.
  void Join(const pPoint3* corners, size_t n, int32* indices);

private:
  pPointsArray* fPoints = nullptr;
  SorvaneVertexIndex fIndex;
  // How far back each corner's equal lies (0: not close), and the corners
  // to look up.
  std::vector<uint8_t> fBack;
  std::vector<uint32_t> fLookups;
  std::vector<uint32_t> fHashes;
};
