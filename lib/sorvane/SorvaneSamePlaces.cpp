#include "lib/sorvane/SorvaneSamePlaces.h"

#include "qev/QEVparallel.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

uint32 Hash(const pPoint3& p)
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

bool HasNaN(const pPoint3& p)
{
  return std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z);
}

struct Slot {
  int32 index;  // -1: empty
  uint32 hash;
};

// Fewer points are not worth a thread.
constexpr int32 kPointsPerThread = 1 << 15;

}  // namespace

std::vector<int32> SorvaneSamePlaces(const pPointsArray& points, int32 threads)
{
  std::vector<int32> places;
  int32 count = points.CountItems();
  if (count < 2)
    return places;
  threads = std::clamp(std::min(threads, count / kPointsPerThread), 1, 64);
  std::vector<uint32> hashes(static_cast<size_t>(count));
  places.resize(size_t(count));
  std::vector<char> unique(static_cast<size_t>(threads), 1);
  auto share = [threads](uint32 hash) { return int32((uint64(hash) * uint64(threads)) >> 32); };
  QEVrunJobs(threads, [&](int32 k) {
    int32 from = int32(int64(count) * k / threads), to = int32(int64(count) * (k + 1) / threads);
    for (int32 i = from; i < to; i++)
      hashes[size_t(i)] = Hash(points[i]);
  });
  QEVrunJobs(threads, [&](int32 k) {
    size_t mine = 0;
    for (uint32 hash : hashes)
      mine += share(hash) == k;
    int bits = 4;
    while ((size_t(1) << bits) < mine * 2)
      bits++;
    std::vector<Slot> slots(size_t(1) << bits, Slot{-1, 0});
    size_t mask = slots.size() - 1;
    bool alone = true;
    for (int32 i = 0; i < count; i++) {
      uint32 hash = hashes[size_t(i)];
      if (share(hash) != k)
        continue;
      const pPoint3& p = points[i];
      places[size_t(i)] = i;
      if (HasNaN(p))
        continue;
      for (size_t s = size_t(uint32(hash * 0x9E3779B9u) >> (32 - bits));; s = (s + 1) & mask) {
        Slot& slot = slots[s];
        if (slot.index < 0) {
          slot = {i, hash};
          break;
        }
        const pPoint3& q = points[slot.index];
        if (slot.hash == hash && q.x == p.x && q.y == p.y && q.z == p.z) {
          places[size_t(i)] = slot.index;
          alone = false;
          break;
        }
      }
    }
    unique[size_t(k)] = alone;
  });
  if (std::all_of(unique.begin(), unique.end(), [](char u) { return u != 0; }))
    std::vector<int32>().swap(places);
  return places;
}
