#pragma once

#include "lib/sorvane/pPointsArray.h"

#include <unordered_map>
#include <vector>

// A hash index over a vertex list answering "the lowest index of a vertex
// exactly equal to p" in constant average time. It follows the list rather
// than owning it: entries appended behind its back are caught up on, and a
// list that shrank or whose content was replaced (its serial changed) is
// indexed afresh. Each slot holds the coordinates beside the index, so a
// lookup reads the table alone: one cache miss, not one for the slot and
// another for the vertex.
class SorvaneVertexIndex {
public:
  // -1 when no vertex equals p; -0 equals +0, a NaN equals nothing.
  int32 Find(const pPointsArray& points, const pPoint3& p);
  // The index Find would give, appending p to the list when there is none.
  int32 FindOrAdd(pPointsArray& points, const pPoint3& p);
  // Brings the index up to the list's current content.
  void Sync(const pPointsArray& points);

private:
  struct Slot {
    float x, y, z;
    int32 index;  // -1: empty

    bool Holds(const pPoint3& p) const { return x == p.x && y == p.y && z == p.z; }
  };

  static size_t Hash(const pPoint3& p);
  // The slot holding p, or the empty slot where the probe for p ends.
  Slot& Probe(const pPoint3& p);
  void Insert(const pPoint3& p, int32 index);
  void Reserve();
  void Resize(size_t slots);

  const pPointsArray* fPoints = nullptr;
  uint64 fSerial = 0;
  int32 fIndexed = 0;
  int32 fUsed = 0;
  // The size is a power of two, or zero.
  std::vector<Slot> fSlots;
};

// One index per vertex list, for a parser that builds several objects.
class SorvaneVertexIndexes : public std::unordered_map<const pPointsArray*, SorvaneVertexIndex> {};
