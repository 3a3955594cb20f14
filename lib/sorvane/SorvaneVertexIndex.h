#pragma once

#include "lib/sorvane/pPointsArray.h"

#include <unordered_map>
#include <vector>

// A hash index over a vertex list answering "the lowest index of a vertex
// exactly equal to p" in constant average time. It follows the list rather
// than owning it: entries appended behind its back are caught up on, and a
// list that shrank or whose content was replaced (its serial changed) is
// indexed afresh. Each slot holds a 32-bit tag of its vertex's hash beside
// the index, so a probe reads a vertex only when the tags agree: a new
// vertex costs one cache miss in the table, and a vertex found once more one
// miss and the read of that (usually recent) vertex.
class SorvaneVertexIndex {
public:
  // -1 when no vertex equals p; -0 equals +0, a NaN equals nothing.
  int32 Find(const pPointsArray& points, const pPoint3& p);
  // The index Find would give, appending p to the list when there is none.
  int32 FindOrAdd(pPointsArray& points, const pPoint3& p);
  // Brings the index up to the list's current content.
  void Sync(const pPointsArray& points)
  {
    if (fPoints != &points || fSerial != points.Serial() || fIndexed != points.CountItems())
      CatchUp(points);
  }

private:
  struct Slot {
    int32 index;  // -1: empty
    uint32 tag;
  };

  static uint32 Tag(const pPoint3& p);
  // The slot holding p, or the empty slot where the probe for p ends.
  Slot& Probe(const pPointsArray& points, const pPoint3& p, uint32 tag);
  // The empty slot where a tag not yet held goes.
  Slot& Free(uint32 tag);
  size_t Start(uint32 tag) const { return size_t(uint32(tag * 0x9E3779B9u) >> fShift); }
  void CatchUp(const pPointsArray& points);
  void Insert(const pPointsArray& points, int32 index);
  void Reserve();
  void Resize(size_t slots);

  const pPointsArray* fPoints = nullptr;
  uint64 fSerial = 0;
  int32 fIndexed = 0;
  int32 fUsed = 0;
  // The size is a power of two (32 - fShift bits), or zero.
  std::vector<Slot> fSlots;
  int fShift = 32;
};

// One index per vertex list, for a parser that builds several objects.
class SorvaneVertexIndexes : public std::unordered_map<const pPointsArray*, SorvaneVertexIndex> {};
