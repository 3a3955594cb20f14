#include "addons/stl/StlJoin.h"

#include <algorithm>

namespace {

// The corners of the last two facets.
const size_t kBack = 6;
// A lookup starts fetching the slot of the one this many after it.
const size_t kAhead = 16;

bool Same(const pPoint3& a, const pPoint3& b)
{
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

void StlJoin::Start(pPointsArray* points, int32 vertices)
{
  fPoints = points;
  fIndex.Reserve(*points, vertices);
}

void StlJoin::Join(const pPoint3* corners, size_t n, int32* indices)
{
  fBack.resize(n);
  fLookups.clear();
  for (size_t c = 0; c < n; c++) {
    uint8_t back = 0;
    for (size_t k = 1; k <= kBack && k <= c; k++)
      if (Same(corners[c], corners[c - k])) {
        back = uint8_t(k);
        break;
      }
    fBack[c] = back;
    if (back == 0)
      fLookups.push_back(uint32_t(c));
  }
  pPointsArray& points = *fPoints;
  fIndex.Sync(points);
  size_t lookups = fLookups.size();
  fHashes.resize(lookups);
  for (size_t l = 0; l < lookups; l++)
    fHashes[l] = SorvaneVertexIndex::HashOf(corners[fLookups[l]]);
  for (size_t l = 0; l < std::min(lookups, kAhead); l++)
    fIndex.PrefetchTag(fHashes[l]);
  for (size_t l = 0; l < lookups; l++) {
    if (l + kAhead < lookups)
      fIndex.PrefetchTag(fHashes[l + kAhead]);
    indices[fLookups[l]] = fIndex.FindOrAdd(points, corners[fLookups[l]], fHashes[l]);
  }
  // A corner's equal lies before it: its index is known by now.
  for (size_t c = 0; c < n; c++)
    if (fBack[c] != 0)
      indices[c] = indices[c - fBack[c]];
}
