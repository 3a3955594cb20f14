#include "lib/sorvane/SorvaneVertexIndex.h"

#include <bit>
#include <cmath>
#include <cstdint>

static bool HasNaN(const pPoint3& p) { return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z); }

uint64 SorvaneVertexIndex::Hash(const pPoint3& p)
{
  // Adding +0 turns -0 into +0, so the two equal values hash alike.
  uint64 x = std::bit_cast<uint32>(p.x + 0.0f);
  uint64 y = std::bit_cast<uint32>(p.y + 0.0f);
  uint64 z = std::bit_cast<uint32>(p.z + 0.0f);
  uint64 h = (x << 32 | y) * 0x9E3779B97F4A7C15ull ^ z * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  return h ^ (h >> 32);
}

int32 SorvaneVertexIndex::Find(const pPointsArray& points, const pPoint3& p)
{
  Sync(points);
  if (fSlots.empty() || HasNaN(p))
    return -1;
  size_t mask = fSlots.size() - 1;
  for (size_t s = Hash(p) & mask;; s = (s + 1) & mask) {
    int32 index = fSlots[s];
    if (index < 0)
      return -1;
    if (points[index] == p)
      return index;
  }
}

void SorvaneVertexIndex::Sync(const pPointsArray& points)
{
  if (fPoints != &points || fSerial != points.Serial() || points.CountItems() < fIndexed) {
    fPoints = &points;
    fSerial = points.Serial();
    fIndexed = fUsed = 0;
    fSlots.clear();
  }
  while (fIndexed < points.CountItems())
    Insert(points, fIndexed++);
}

void SorvaneVertexIndex::Insert(const pPointsArray& points, int32 index)
{
  if (HasNaN(points[index]))
    return;
  // At most half full, so probe runs stay short.
  if (size_t(fUsed + 1) * 2 > fSlots.size())
    Resize(points, fSlots.empty() ? 64 : fSlots.size() * 2);
  Place(points, index);
}

void SorvaneVertexIndex::Place(const pPointsArray& points, int32 index)
{
  const pPoint3& p = points[index];
  size_t mask = fSlots.size() - 1;
  for (size_t s = Hash(p) & mask;; s = (s + 1) & mask) {
    int32 held = fSlots[s];
    if (held < 0) {
      fSlots[s] = index;
      fUsed++;
      return;
    }
    // Entries go in by rising index: the one already held is the lowest.
    if (points[held] == p)
      return;
  }
}

void SorvaneVertexIndex::Resize(const pPointsArray& points, size_t slots)
{
  std::vector<int32> old;
  old.swap(fSlots);
  fSlots.assign(slots, -1);
  fUsed = 0;
  for (int32 index : old)
    if (index >= 0)
      Place(points, index);
}
