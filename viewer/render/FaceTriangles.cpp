#include "viewer/render/FaceTriangles.h"

#include "viewer/render/FaceCorners.h"

#include <cmath>

namespace face_triangles {

namespace {

// Above this many corners the ear search (quadratic and more) is not worth
// it: such faces are cut as fans.
const int32 kMaxCutCorners = 512;

struct Flat {
  double x, y;
};

// The face seen along the largest component of its (Newell) normal, turned
// so that it runs counter-clockwise in the plane.
std::vector<Flat> flatten(const pPoint3* points, const int32* corners, int32 count)
{
  pVector3 n = face_corners::Normal(points, corners, count);
  double nx = n.x, ny = n.y, nz = n.z;
  double ax = std::fabs(nx), ay = std::fabs(ny), az = std::fabs(nz);
  std::vector<Flat> flat(count);
  for (int32 i = 0; i < count; i++) {
    const pPoint3& p = points[corners[i]];
    if (az >= ax && az >= ay)
      flat[i] = nz >= 0 ? Flat{p.x, p.y} : Flat{p.y, p.x};
    else if (ax >= ay)
      flat[i] = nx >= 0 ? Flat{p.y, p.z} : Flat{p.z, p.y};
    else
      flat[i] = ny >= 0 ? Flat{p.z, p.x} : Flat{p.x, p.z};
  }
  return flat;
}

double turn(const Flat& a, const Flat& b, const Flat& c)
{
  return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

bool inside(const Flat& p, const Flat& a, const Flat& b, const Flat& c)
{
  return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

void fan(const int32* corners, int32 count, std::vector<uint32>* out)
{
  for (int32 i = 1; i + 1 < count; i++)
    out->insert(out->end(), {uint32(corners[0]), uint32(corners[i]), uint32(corners[i + 1])});
}

}  // namespace

bool IsConvex(const pPoint3* points, const int32* corners, int32 count)
{
  std::vector<Flat> flat = flatten(points, corners, count);
  for (int32 i = 0; i < count; i++) {
    if (turn(flat[i], flat[(i + 1) % count], flat[(i + 2) % count]) < 0)
      return false;
  }
  return true;
}

// Ear clipping: a corner that turns left and holds no other corner in its
// triangle is cut off, until three are left.
void Cut(const pPoint3* points, const int32* corners, int32 count, std::vector<uint32>* out)
{
  if (count > kMaxCutCorners) {
    fan(corners, count, out);
    return;
  }
  std::vector<Flat> flat = flatten(points, corners, count);
  std::vector<int32> left(count);
  for (int32 i = 0; i < count; i++)
    left[i] = i;
  while (left.size() > 3) {
    int32 n = int32(left.size());
    bool cut = false;
    for (int32 i = 0; i < n && !cut; i++) {
      int32 a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
      if (turn(flat[a], flat[b], flat[c]) <= 0)
        continue;
      bool ear = true;
      for (int32 k : left) {
        if (k != a && k != b && k != c && inside(flat[k], flat[a], flat[b], flat[c])) {
          ear = false;
          break;
        }
      }
      if (!ear)
        continue;
      out->insert(out->end(), {uint32(corners[a]), uint32(corners[b]), uint32(corners[c])});
      left.erase(left.begin() + i);
      cut = true;
    }
    if (!cut) {
      std::vector<int32> rest;
      for (int32 k : left)
        rest.push_back(corners[k]);
      fan(rest.data(), int32(rest.size()), out);
      return;
    }
  }
  out->insert(out->end(),
              {uint32(corners[left[0]]), uint32(corners[left[1]]), uint32(corners[left[2]])});
}

}  // namespace face_triangles
