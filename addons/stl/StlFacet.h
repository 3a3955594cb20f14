#pragma once

#include "lib/sorvane/pPoint3.h"
#include "qev/QEVtextBufferedOutput.h"

#include <cmath>

// What the facets of a file came to.
struct StlFacetCounts {
  int64 read = 0;
  // No area, or a corner that is no number: nothing to draw, and no side.
  int64 degenerate = 0;
  // A stored normal that points away from the side the corners turn to.
  // The winding wins: real files keep it right where their normals are
  // stale, zero, or written inside out for a whole part, and slicers
  // follow it too.
  int64 disagreeing = 0;
};

// Whether a facet of n corners (n >= 3) is kept, counting it. Its side is
// the corners' winding (the polygon's Newell normal); the stored normal,
// when it gives one, only answers whether it agrees.
inline bool KeepFacet(const float* normal, const pPoint3* corners, int32 n, StlFacetCounts& counts)
{
  counts.read++;
  float x, y, z;
  if (n == 3) {
    float ax = corners[1].x - corners[0].x, ay = corners[1].y - corners[0].y,
          az = corners[1].z - corners[0].z;
    float bx = corners[2].x - corners[0].x, by = corners[2].y - corners[0].y,
          bz = corners[2].z - corners[0].z;
    x = ay * bz - az * by;
    y = az * bx - ax * bz;
    z = ax * by - ay * bx;
  } else {
    x = y = z = 0.0f;
    for (int32 i = 0; i < n; i++) {
      const pPoint3& a = corners[i];
      const pPoint3& b = corners[i + 1 < n ? i + 1 : 0];
      x += (a.y - b.y) * (a.z + b.z);
      y += (a.z - b.z) * (a.x + b.x);
      z += (a.x - b.x) * (a.y + b.y);
    }
  }
  // A corner that is no number or infinite leaves no finite side either.
  if ((x == 0.0f && y == 0.0f && z == 0.0f) || !std::isfinite(x) || !std::isfinite(y)
      || !std::isfinite(z)) {
    counts.degenerate++;
    return false;
  }
  // A zero normal, or one that is no number ("nan" for facets some writers
  // found without area), claims no side.
  bool stated = (normal[0] != 0.0f || normal[1] != 0.0f || normal[2] != 0.0f)
                && std::isfinite(normal[0]) && std::isfinite(normal[1]) && std::isfinite(normal[2]);
  if (stated && !(normal[0] * x + normal[1] * y + normal[2] * z > 0.0f))
    counts.disagreeing++;
  return true;
}

// The trace's lines for what was dropped or overruled, none when nothing was.
inline void TraceFacetCounts(QEVtextBufferedOutput& trace, const StlFacetCounts& counts)
{
  if (counts.degenerate > 0)
    trace << "*** " << counts.degenerate << " degenerate facets dropped (no area)" << QEVbufferEol;
  if (counts.disagreeing > 0)
    trace << "*** " << counts.disagreeing
          << " stored normals disagree with their facet's winding: the winding kept"
          << QEVbufferEol;
}
