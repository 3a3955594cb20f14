#pragma once

#include "lib/sorvane/pPointsArray.h"

#include <unordered_map>
#include <vector>

// A hash index over a vertex list answering "the lowest index of a vertex
// exactly equal to p" in constant average time. It follows the list rather
// than owning it: entries appended behind its back are caught up on, and a
// list that shrank or whose content was replaced (its serial changed) is
// indexed afresh. The table holds indices only; keys are read from the list.
class SorvaneVertexIndex {
public:
  // -1 when no vertex equals p; -0 equals +0, a NaN equals nothing.
  int32 Find(const pPointsArray& points, const pPoint3& p);
  // Brings the index up to the list's current content.
  void Sync(const pPointsArray& points);

private:
  static uint64 Hash(const pPoint3& p);
  void Insert(const pPointsArray& points, int32 index);
  void Place(const pPointsArray& points, int32 index);
  void Resize(const pPointsArray& points, size_t slots);

  const pPointsArray* fPoints = nullptr;
  uint64 fSerial = 0;
  int32 fIndexed = 0;
  int32 fUsed = 0;
  // Vertex indices, -1 for an empty slot; the size is a power of two.
  std::vector<int32> fSlots;
};

// One index per vertex list, for a parser that builds several objects.
class SorvaneVertexIndexes : public std::unordered_map<const pPointsArray*, SorvaneVertexIndex> {};
