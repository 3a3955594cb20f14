#include "lib/sorvane/SorvaneSamePlaces.h"
#include "lib/sorvane/SorvaneVertexIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Corners with many repeats, -0 beside 0 and a few NaNs, which equal nothing.
std::vector<pPoint3> Corners(int count, unsigned side, unsigned seed)
{
  std::vector<pPoint3> corners;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int i = 0; i < count; i++) {
    float x = float(next() % side), y = float(next() % side);
    float z = next() % 2 ? 0.0f : -0.0f;
    if (next() % 997 == 0)
      z = std::nanf("");
    corners.emplace_back(x, y, z);
  }
  return corners;
}

}  // namespace

// Batch by batch, whatever the thread count, the indexes and the list are
// those of FindOrAdd one corner at a time, also when vertices are added
// behind the join's back between batches and when the list is replaced.
TEST(SharedJoin, GivesTheIndexesOfFindOrAdd)
{
  struct Case {
    int32 threads;
    int count, batch;
    unsigned side;
  };
  // clang-format off
  const Case cases[] = {
    {1, 5000, 5000, 30},
    {2, 20000, 1, 30},       // one corner a batch
    {3, 60000, 9000, 100},   // batches that take threads, tables that grow
    {8, 200000, 70000, 400},
    {8, 50000, 50000, 100000},  // nearly all unique
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<pPoint3> corners = Corners(c.count, c.side, 11);
    pPointsArray joined(16, 16), expected(16, 16);
    SorvaneVertexIndex index;
    SorvaneSharedJoin join(c.threads);
    std::vector<int32> indexes(size_t(c.batch));
    for (int from = 0; from < c.count; from += c.batch) {
      int n = std::min(c.batch, c.count - from);
      join.Join(joined, corners.data() + from, n, indexes.data());
      for (int i = 0; i < n; i++)
        ASSERT_EQ(indexes[size_t(i)], index.FindOrAdd(expected, corners[size_t(from + i)]))
            << from + i;
      // A vertex added apart, equal to one already there or not.
      pPoint3 extra(float(from % 7), float(c.side + 1), 0.0f);
      joined.AddItem(extra);
      expected.AddItem(extra);
    }
    ASSERT_EQ(joined.CountItems(), expected.CountItems());
    for (int32 v = 0; v < expected.CountItems(); v++) {
      const pPoint3& a = joined[v];
      const pPoint3& b = expected[v];
      ASSERT_TRUE(std::memcmp(&a, &b, sizeof a) == 0) << v;
    }
    // A list replaced in place is indexed afresh.
    for (int32 v = 0; v < joined.CountItems(); v++)
      joined[v] = pPoint3(float(v), -1.0f, 0.0f);
    joined.Touch();
    pPoint3 again(3.0f, -1.0f, 0.0f);
    int32 at = -1;
    join.Join(joined, &again, 1, &at);
    EXPECT_EQ(at, 3);
  }
}
