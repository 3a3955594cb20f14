#include "lib/sorvane/SorvaneVertexIndex.h"

#include "lib/sorvane/SorvaneBlock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

static bool HasNaN(const pPoint3& p)
{
  return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
}

uint32 SorvaneVertexIndex::Tag(const pPoint3& p)
{
  // Adding +0 turns -0 into +0, so the two equal values hash alike.
  uint64 x = std::bit_cast<uint32>(p.x + 0.0f);
  uint64 y = std::bit_cast<uint32>(p.y + 0.0f);
  uint64 z = std::bit_cast<uint32>(p.z + 0.0f);
  uint64 h = (x << 32 | y) * 0x9E3779B97F4A7C15ull ^ z * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return uint32(h ^ (h >> 32));
}

SorvaneVertexIndex::Slot& SorvaneVertexIndex::Probe(const pPointsArray& points, const pPoint3& p,
                                                    uint32 tag)
{
  size_t mask = fSize - 1;
  for (size_t s = Start(tag);; s = (s + 1) & mask) {
    Slot& slot = fSlots[s];
    if (slot.Empty())
      return slot;
    if (slot.tag == tag && Same(points[slot.Index()], p))
      return slot;
  }
}

SorvaneVertexIndex::Slot& SorvaneVertexIndex::Free(uint32 tag)
{
  size_t mask = fSize - 1;
  for (size_t s = Start(tag);; s = (s + 1) & mask)
    if (fSlots[s].Empty())
      return fSlots[s];
}

int32 SorvaneVertexIndex::Find(const pPointsArray& points, const pPoint3& p)
{
  Sync(points);
  if (fSize == 0 || HasNaN(p))
    return -1;
  return Probe(points, p, Tag(p)).Index();
}

int32 SorvaneVertexIndex::FindOrAdd(pPointsArray& points, const pPoint3& p)
{
  return FindOrAdd(points, p, Tag(p));
}

int32 SorvaneVertexIndex::FindOrAdd(pPointsArray& points, const pPoint3& p, uint32 tag)
{
  Sync(points);
  int32 index = points.CountItems();
  if (HasNaN(p)) {
    points.AddItem(p);
    fIndexed = points.CountItems();
    return index;
  }
  Slot* recent = nullptr;
  if (!fRecent.empty()) {
    // A point's index never changes while the list is followed, so an entry
    // that still names an equal point is the table's answer.
    recent = &fRecent[RecentAt(tag)];
    if (recent->tag == tag && !recent->Empty() && Same(points[recent->Index()], p))
      return recent->Index();
  }
  Reserve();
  Slot& slot = Probe(points, p, tag);
  if (slot.Empty()) {
    points.AddItem(p);
    slot = Slot{uint32(index) + 1, tag};
    fUsed++;
    fIndexed = points.CountItems();
  }
  if (recent)
    *recent = slot;
  return slot.Index();
}

void SorvaneVertexIndex::CatchUp(const pPointsArray& points)
{
  if (fPoints != &points || fSerial != points.Serial() || points.CountItems() < fIndexed) {
    fPoints = &points;
    fSerial = points.Serial();
    fIndexed = fUsed = 0;
    fSlots.reset();
    fSize = 0;
    fRecent.clear();
    fShift = 32;
  }
  for (; fIndexed < points.CountItems(); fIndexed++)
    if (!HasNaN(points[fIndexed])) {
      Reserve();
      Insert(points, fIndexed);
    }
}

// Entries go in by rising index: a point already held keeps the lowest.
void SorvaneVertexIndex::Insert(const pPointsArray& points, int32 index)
{
  const pPoint3& p = points[index];
  uint32 tag = Tag(p);
  Slot& slot = Probe(points, p, tag);
  if (!slot.Empty())
    return;
  slot = Slot{uint32(index) + 1, tag};
  fUsed++;
}

void SorvaneVertexIndex::Reserve(const pPointsArray& points, int32 vertices)
{
  Sync(points);
  size_t slots = fSize == 0 ? 64 : fSize;
  while (slots * 3 < size_t(std::max(vertices, 0)) * 4)
    slots *= 2;
  if (slots > fSize)
    Resize(slots);
}

// At most three quarters full: probe runs stay short (eight slots share a
// cache line), and a table of millions of vertices costs half the memory
// it would at half full.
void SorvaneVertexIndex::Reserve()
{
  if (size_t(fUsed + 1) * 4 > fSize * 3)
    Resize(fSize == 0 ? 64 : fSize * 2);
}

// The entries are distinct points already: they move by their tags alone,
// without reading a vertex.
void SorvaneVertexIndex::Resize(size_t slots)
{
  std::unique_ptr<Slot[], Release> old(
      static_cast<Slot*>(SorvaneBlock::Zeroed(slots, sizeof(Slot))));
  old.swap(fSlots);
  size_t oldSize = fSize;
  fSize = slots;
  fShift = 32 - std::countr_zero(slots);
  if (slots >= kRecentFrom && fRecent.empty())
    fRecent.assign(kRecentSlots, Slot{0, 0});
  for (size_t s = 0; s < oldSize; s++)
    if (!old[s].Empty())
      Free(old[s].tag) = old[s];
}
