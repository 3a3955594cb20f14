/*
 * Finds exactly equal points through open-addressed hash tables, one per share of the hash range,
 * so that threads never write to the same table. SorvaneSamePlaces handles a whole list in one
 * call, while SorvaneSharedJoin keeps its tables between batches. A join first catches up with the
 * list, sorts the corners into shares, and looks them up in parallel. It then appends new vertices
 * on one thread and finally replaces the temporary corner references in the tables with vertex
 * indices.
 */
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

// A NaN never compares equal, so such a point would never be found again in a table; callers keep
// it out and let it stand for itself.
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
  // 100000 points allow at most 3 threads; a request of 0 or less still gives 1.
  threads = std::clamp(std::min(threads, count / kPointsPerThread), 1, 64);
  std::vector<uint32> hashes(static_cast<size_t>(count));
  places.resize(size_t(count));
  // Chars rather than bools, because vector<bool> packs its flags into shared words and the
  // threads write theirs at the same time.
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
    // At least half the slots stay free, which guarantees that a probe ends: 100 points get 256
    // slots.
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
      // The hash is multiplied again because a share's hashes all lie in one range of high bits;
      // using those bits directly would crowd the entries together.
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

SorvaneSharedJoin::SorvaneSharedJoin(int32 threads)
    : fThreads(std::clamp(threads, 1, 64)), fShares(size_t(fThreads))
{
}

// May move every slot, so references from Probe do not outlive it. With 10 entries used and 1 more
// wanted, need is 17 and the table gets 32 slots.
void SorvaneSharedJoin::Reserve(Share& share, int32 more)
{
  // At most two thirds full: the probes stay short, the tables small.
  size_t need = size_t(share.used + more) * 3 / 2 + 1;
  if (need <= share.slots.size())
    return;
  size_t size = std::max<size_t>(share.slots.size(), 16);
  while (size < need)
    size *= 2;
  std::vector<Slot> old(size, Slot{kEmpty, 0});
  old.swap(share.slots);
  size_t mask = size - 1;
  int bits = std::countr_zero(size);
  // The list holds slot positions, which the move changes, so it is rebuilt from the entries that
  // still name a corner.
  share.fresh.clear();
  for (const Slot& slot : old) {
    if (slot.ref == kEmpty)
      continue;
    size_t s = size_t(uint32(slot.hash * 0x9E3779B9u) >> (32 - bits));
    while (share.slots[s].ref != kEmpty)
      s = (s + 1) & mask;
    share.slots[s] = slot;
    if (slot.ref < 0)
      share.fresh.push_back(uint32(s));
  }
}

// Needs a free slot in the table to stop at, so Reserve comes first. A ref of -4 means corner 3;
// corners may be null only while no entry names a corner.
SorvaneSharedJoin::Slot& SorvaneSharedJoin::Probe(Share& share, uint32 hash, const pPoint3& p,
                                                  const pPointsArray& points,
                                                  const pPoint3* corners)
{
  size_t mask = share.slots.size() - 1;
  int bits = std::countr_zero(share.slots.size());
  for (size_t s = size_t(uint32(hash * 0x9E3779B9u) >> (32 - bits));; s = (s + 1) & mask) {
    Slot& slot = share.slots[s];
    if (slot.ref == kEmpty)
      return slot;
    if (slot.hash != hash)
      continue;
    const pPoint3& q = slot.ref >= 0 ? points[slot.ref] : corners[-1 - slot.ref];
    if (q.x == p.x && q.y == p.y && q.z == p.z)
      return slot;
  }
}

void SorvaneSharedJoin::CatchUp(const pPointsArray& points)
{
  if (fPoints != &points || fSerial != points.Serial() || points.CountItems() < fIndexed) {
    fPoints = &points;
    fIndexed = 0;
    for (Share& share : fShares)
      share = Share();
  }
  // Entries go in by rising index: a point already held keeps the lowest.
  for (; fIndexed < points.CountItems(); fIndexed++) {
    const pPoint3& p = points[fIndexed];
    if (HasNaN(p))
      continue;
    uint32 hash = Hash(p);
    Share& share = fShares[size_t(ShareOf(hash))];
    Reserve(share, 1);
    Slot& slot = Probe(share, hash, p, points, nullptr);
    if (slot.ref == kEmpty) {
      slot = {fIndexed, hash};
      share.used++;
    }
  }
  fSerial = points.Serial();
}

// Until the new vertices are appended, indexes holds either a vertex or -1 - the first equal
// corner. With 10 vertices held, new corners A, B, A read -1, -2, -1 and become 10, 11, 10.
void SorvaneSharedJoin::Join(pPointsArray& points, const pPoint3* corners, int32 count,
                             int32* indexes)
{
  CatchUp(points);
  // Few corners are not worth the threads.
  int32 threads = count >= kPointsPerThread / 4 ? fThreads : 1;
  // Each part of the batch sorts its corners into the shares, in order.
  fHashes.resize(size_t(count));
  fParts.resize(size_t(threads));
  QEVrunJobs(threads, [&](int32 t) {
    std::vector<std::vector<int32>>& part = fParts[size_t(t)];
    part.resize(size_t(fThreads));
    for (std::vector<int32>& mine : part)
      mine.clear();
    // Parts are consecutive runs of the batch, so reading them in turn gives each share its
    // corners in rising order.
    int32 from = int32(int64(count) * t / threads), to = int32(int64(count) * (t + 1) / threads);
    for (int32 i = from; i < to; i++) {
      uint32 hash = Hash(corners[i]);
      fHashes[size_t(i)] = hash;
      part[size_t(ShareOf(hash))].push_back(i);
    }
  });
  // Each share's corners in order: the first of a point not held yet names
  // itself (-1 - its place), the others the slot's vertex or first corner.
  auto lookUp = [&](int32 k) {
    Share& share = fShares[size_t(k)];
    if (share.recent.empty())
      share.recent.assign(kRecentSlots, Slot{kEmpty, 0});
    int32 mine = 0;
    for (const auto& part : fParts)
      mine += int32(part[size_t(k)].size());
    // Room is made as if every corner were new, so no slot moves during the lookups and the
    // positions noted in fresh stay valid.
    Reserve(share, mine);
    for (const auto& part : fParts)
      for (int32 i : part[size_t(k)]) {
        const pPoint3& p = corners[i];
        if (HasNaN(p)) {
          indexes[i] = -1 - i;
          continue;
        }
        uint32 hash = fHashes[size_t(i)];
        Slot& seen = share.recent[hash & (kRecentSlots - 1)];
        // The kEmpty test matters for a hash of 0, which a free entry also carries.
        if (seen.hash == hash && seen.ref != kEmpty) {
          const pPoint3& q = seen.ref >= 0 ? points[seen.ref] : corners[-1 - seen.ref];
          if (q.x == p.x && q.y == p.y && q.z == p.z) {
            indexes[i] = seen.ref;
            continue;
          }
        }
        Slot& slot = Probe(share, hash, p, points, corners);
        if (slot.ref == kEmpty) {
          slot = {-1 - i, hash};
          share.used++;
          share.fresh.push_back(uint32(&slot - share.slots.data()));
        }
        indexes[i] = slot.ref;
        if (slot.ref < 0)
          share.recentFresh.push_back(uint32(&seen - share.recent.data()));
        seen = slot;
      }
  };
  QEVrunJobs(threads, [&](int32 t) {
    // The number of shares is fixed even when a small batch runs on one thread, which then visits
    // them all.
    for (int32 k = t; k < fThreads; k += threads)
      lookUp(k);
  });
  // The new vertices in the order of their first corners.
  for (int32 i = 0; i < count; i++) {
    int32 ref = indexes[i];
    if (ref == -1 - i) {
      indexes[i] = points.CountItems();
      points.AddItem(corners[i]);
    } else if (ref < 0) {
      // The first equal corner comes earlier in the batch, so its entry already holds the final
      // vertex index.
      indexes[i] = indexes[-1 - ref];
    }
  }
  QEVrunJobs(threads, [&](int32 t) {
    for (int32 k = t; k < fThreads; k += threads) {
      Share& share = fShares[size_t(k)];
      for (uint32 s : share.fresh) {
        Slot& slot = share.slots[s];
        // Corner references mean nothing once this batch is over, so they must become vertex
        // indices before the next one.
        slot.ref = indexes[-1 - slot.ref];
      }
      share.fresh.clear();
      for (uint32 r : share.recentFresh) {
        Slot& seen = share.recent[r];
        // An entry can be listed twice, or have been overwritten by a point already held, so one
        // that names a vertex is left alone.
        if (seen.ref < 0 && seen.ref != kEmpty)
          seen.ref = indexes[-1 - seen.ref];
      }
      share.recentFresh.clear();
    }
  });
  // Counts the appended vertices as indexed, including those with a NaN that have no slot, so
  // CatchUp does not go over them again.
  fIndexed = points.CountItems();
  fSerial = points.Serial();
}
