#pragma once

#include "lib/sorvane/pPointsArray.h"

#include <vector>

// Each point's place among the points exactly equal to it: the lowest index
// (-0 equals +0; a point with a NaN equals only itself). Empty when every
// point is unique. The points are shared out over the threads by their
// hash, each thread taking all points of its share in rising order, so the
// answer is the same for any thread count.
std::vector<int32> SorvaneSamePlaces(const pPointsArray& points, int32 threads);
