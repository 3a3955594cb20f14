#include "viewer/render/FaceTriangles.h"

#include <algorithm>
#include <cmath>

namespace face_triangles {

// Summed in double: a face far from the origin loses nothing to the
// products of its coordinates.
pVector3 Normal(const pPoint3* points, const int32* corners, int32 count)
{
  double nx = 0, ny = 0, nz = 0;
  const pPoint3* a = &points[corners[count - 1]];
  for (int32 i = 0; i < count; i++) {
    const pPoint3* b = &points[corners[i]];
    nx += (double(a->y) - b->y) * (double(a->z) + b->z);
    ny += (double(a->z) - b->z) * (double(a->x) + b->x);
    nz += (double(a->x) - b->x) * (double(a->y) + b->y);
    a = b;
  }
  double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(length > 0) || !std::isfinite(length))
    return pVector3(0, 0, 0);
  return pVector3(float(nx / length), float(ny / length), float(nz / length));
}

namespace {

struct Flat {
  double x, y;
};

// The face seen along the largest component of its (Newell) normal, turned
// so that it runs counter-clockwise in the plane.
std::vector<Flat> flatten(const pPoint3* points, const int32* corners, int32 count)
{
  pVector3 n = Normal(points, corners, count);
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

bool same(const Flat& a, const Flat& b)
{
  return a.x == b.x && a.y == b.y;
}

// Inside or on the triangle, but not one of its corners: a keyhole's bridge
// repeats corners, and the copy of a corner must not block its ear.
bool blocks(const Flat& p, const Flat& a, const Flat& b, const Flat& c)
{
  return !same(p, a) && !same(p, b) && !same(p, c) && turn(a, b, p) >= 0 && turn(b, c, p) >= 0
         && turn(c, a, p) >= 0;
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

// Ear clipping on a ring of corners: a corner that turns left and whose
// triangle holds no reflex corner is cut off, and the search goes on from
// the next corner, so a face costs about (corners x reflex corners). The
// work is bounded: past a few times n squared steps (n x 1024 for huge
// faces), or once a full turn of
// the ring finds no ear (a self-crossing outline), the rest is cut as a fan.
void Cut(const pPoint3* points, const int32* corners, int32 count, std::vector<uint32>* out)
{
  std::vector<Flat> flat = flatten(points, corners, count);
  std::vector<int32> next(count), prev(count);
  for (int32 i = 0; i < count; i++) {
    next[i] = (i + 1) % count;
    prev[i] = (i + count - 1) % count;
  }
  auto reflex = [&](int32 i) { return turn(flat[prev[i]], flat[i], flat[next[i]]) <= 0; };
  auto emit = [&](int32 a, int32 b, int32 c) {
    out->insert(out->end(), {uint32(corners[a]), uint32(corners[b]), uint32(corners[c])});
  };
  int64_t budget = 4 * int64_t(count) * std::min<int64_t>(count, 1024) + 64;
  int32 left = count;
  int32 ear = 0;
  int32 stop = ear;  // a full turn without a cut ends the search
  while (left > 3 && budget > 0) {
    int32 a = prev[ear], c = next[ear];
    bool cut = !reflex(ear);
    for (int32 k = next[c]; cut && k != a && --budget > 0; k = next[k])
      cut = !(reflex(k) && blocks(flat[k], flat[a], flat[ear], flat[c]));
    if (cut && budget > 0) {
      emit(a, ear, c);
      next[a] = c;
      prev[c] = a;
      left--;
      ear = stop = c;
    } else if ((ear = c) == stop) {
      break;
    }
  }
  // Three corners left, or a fan of the rest.
  for (int32 k = next[next[ear]]; k != ear; k = next[k])
    emit(ear, prev[k], k);
}

}  // namespace face_triangles
