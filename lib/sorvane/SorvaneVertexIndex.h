#pragma once

#include "lib/sorvane/pPointsArray.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

// A hash index over a vertex list answering "the lowest index of a vertex
// exactly equal to p" in constant average time. It follows the list rather
// than owning it: entries appended behind its back are caught up on, and a
// list that shrank or whose content was replaced (its serial changed) is
// indexed afresh. Each slot holds a 32-bit tag of its vertex's hash beside
// the index, so a probe reads a vertex only when the tags agree: a new
// vertex costs one cache miss in the table, and a vertex found once more
// usually none (see fRecent).
class SorvaneVertexIndex {
public:
  // -1 when no vertex equals p; -0 equals +0, a NaN equals nothing.
  int32 Find(const pPointsArray& points, const pPoint3& p);
  // The index Find would give, appending p to the list when there is none.
  int32 FindOrAdd(pPointsArray& points, const pPoint3& p);
  // Starts fetching the slot a lookup of p will read, unless p was found
  // lately; a hint only, of use once the table outgrows the cache.
  void Prefetch(const pPoint3& p) const { PrefetchTag(Tag(p)); }
  // The same for a lookup whose hash the caller keeps (HashOf), so that a
  // run of lookups hashes each point once.
  static uint32 HashOf(const pPoint3& p) { return Tag(p); }
  void PrefetchTag(uint32 tag) const
  {
    if (fRecent.empty())
      return;
    if (fRecent[RecentAt(tag)].tag != tag)
      __builtin_prefetch(&fSlots.get()[Start(tag)]);
  }
  // FindOrAdd for a point whose HashOf is known.
  int32 FindOrAdd(pPointsArray& points, const pPoint3& p, uint32 hash);
  // Makes room for `vertices` entries at once, when a reader knows about
  // how many the list will get: the table does not grow step by step.
  void Reserve(const pPointsArray& points, int32 vertices);
  // Brings the index up to the list's current content.
  void Sync(const pPointsArray& points)
  {
    if (fPoints != &points || fSerial != points.Serial() || fIndexed != points.CountItems())
      CatchUp(points);
  }

private:
  // Zero is empty, so that a fresh table is memory the system gives
  // zeroed, touched only where entries go.
  struct Slot {
    uint32 entry;  // the index + 1, 0: empty
    uint32 tag;
    bool Empty() const { return entry == 0; }
    int32 Index() const { return int32(entry - 1); }
  };
  struct Release {
    void operator()(Slot* slots) const { std::free(slots); }
  };

  static uint32 Tag(const pPoint3& p);
  static bool Same(const pPoint3& a, const pPoint3& b)
  {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
  size_t RecentAt(uint32 tag) const { return tag & (fRecent.size() - 1); }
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
  // fSize is a power of two (32 - fShift bits), or zero.
  std::unique_ptr<Slot[], Release> fSlots;
  size_t fSize = 0;
  int fShift = 32;
  // Once the table outgrows the cache: the vertices found last, by the low
  // bits of their tags. Mesh files name a vertex again soon after its first
  // use, so most lookups end here instead of in a slot far off in memory.
  std::vector<Slot> fRecent;
  static constexpr size_t kRecentFrom = size_t(1) << 16;
  static constexpr size_t kRecentSlots = 8192;
};

// One index per vertex list, for a parser that builds several objects.
class SorvaneVertexIndexes : public std::unordered_map<const pPointsArray*, SorvaneVertexIndex> {};
