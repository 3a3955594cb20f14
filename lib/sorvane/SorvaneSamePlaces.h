#pragma once

#include "lib/sorvane/pPointsArray.h"

#include <cstdint>
#include <vector>

// Each point's place among the points exactly equal to it: the lowest index
// (-0 equals +0; a point with a NaN equals only itself). Empty when every
// point is unique. The points are shared out over the threads by their
// hash, each thread taking all points of its share in rising order, so the
// answer is the same for any thread count.
std::vector<int32> SorvaneSamePlaces(const pPointsArray& points, int32 threads);

// Joins batches of corners to the vertices of one list on several threads:
// each corner gets the lowest index of a vertex exactly equal to it, a
// corner equal to none adds a vertex, in the order of first use; the
// answer of SorvaneVertexIndex::FindOrAdd corner by corner. The table is
// shared out by hash, each thread owning one share and visiting the batch
// in order, so a batch's lookups run at once while the table each thread
// touches stays a fraction of the whole. Vertices added to the list behind
// its back are caught up on; a list replaced (its serial changed) or shrunk
// is indexed afresh.
class SorvaneSharedJoin {
public:
  explicit SorvaneSharedJoin(int32 threads);

  // indexes[i] for corners[0, count), appending to points.
  void Join(pPointsArray& points, const pPoint3* corners, int32 count, int32* indexes);

private:
  struct Slot {
    int32 ref;  // a vertex, or -1 - a corner of the batch; kEmpty: free
    uint32 hash;
  };
  struct Share {
    std::vector<Slot> slots;  // a power of two, at most two thirds used
    int32 used = 0;
    std::vector<uint32> fresh;  // slots that took a corner of the batch
    // The points found last, by the low bits of their hashes: a mesh names
    // a vertex again soon after its first use, and the table is far off in
    // memory.
    std::vector<Slot> recent;
    std::vector<uint32> recentFresh;  // its entries that took a corner of the batch
  };
  static constexpr size_t kRecentSlots = 4096;
  static constexpr int32 kEmpty = INT32_MIN;

  void CatchUp(const pPointsArray& points);
  int32 ShareOf(uint32 hash) const { return int32((uint64(hash) * uint64(fThreads)) >> 32); }
  // Room for `more` entries in a share.
  static void Reserve(Share& share, int32 more);
  // The slot holding a point equal to p, or the free slot where it goes.
  static Slot& Probe(Share& share, uint32 hash, const pPoint3& p, const pPointsArray& points,
                     const pPoint3* corners);

  int32 fThreads;
  std::vector<Share> fShares;
  const pPointsArray* fPoints = nullptr;
  uint64 fSerial = 0;
  int32 fIndexed = 0;
  // A batch's hashes, and its corners by part and share.
  std::vector<uint32> fHashes;
  std::vector<std::vector<std::vector<int32>>> fParts;
};
