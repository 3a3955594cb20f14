// What keeps one bad number from blanking a picture: vertices that are no
// finite number, coordinates too large or too small for float arithmetic,
// and a few vertices far out from the rest.
#include "lib/sorvane/pScene.h"

#include "lib/sorvane/SorvaneRanges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

bool finite_point(const pPoint3& p)
{
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool within(const pPoint3& p, float reach)
{
  return finite_point(p) && std::fabs(p.x) <= reach && std::fabs(p.y) <= reach
         && std::fabs(p.z) <= reach;
}

// Whether within holds for every point: every coordinate alike, so the
// points are walked as one run of floats.
bool all_within(const pPoint3* p, size_t n, float reach)
{
  static_assert(sizeof(pPoint3) == 3 * sizeof(float), "points are three floats");
  // Beyond the largest float only infinities lie; a NaN reach holds none.
  if (n == 0)
    return true;
  float limit = std::min(reach, std::numeric_limits<float>::max());
  const float* v = &p->x;
  SorvaneRanges ranges(3 * n);
  std::vector<char> held(size_t(ranges.Count()));
  ranges.Run([&](int32 k, size_t from, size_t to) {
    bool all = true;
    for (size_t i = from; i < to; i++)
      all &= std::fabs(v[i]) <= limit;
    held[size_t(k)] = all;
  });
  return std::all_of(held.begin(), held.end(), [](char all) { return all != 0; });
}

// The lists of points an object's geometry lies on.
template <class Visit>
void for_each_list(pObject& o, Visit visit)
{
  if (o.vertices != nullptr && o.OwnVertices())
    visit(*o.vertices);
  visit(o.linePoints);
}

// Keeps the order of the rest; the dots and lines of an object are short.
template <class T, class Drop>
int32 remove_if(SorvaneArray<T>& list, Drop drop)
{
  std::vector<T> kept;
  for (int32 i = 0; i < list.CountItems(); i++)
    if (!drop(list[i]))
      kept.push_back(list[i]);
  int32 removed = list.CountItems() - int32(kept.size());
  if (removed == 0)
    return 0;
  list.SetAlloc(long(kept.size()), 0);
  for (const T& item : kept)
    list.AddItem(item);
  return removed;
}

// A bulk point is within this many spreads of the median on every axis.
const double kBulkSpreads = 1000;
// The spread is measured on at most this many points, taken evenly.
const size_t kSampled = 1 << 16;

double median(std::vector<double>& values)
{
  auto middle = values.begin() + values.size() / 2;
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

}  // namespace

int32 pScene::DropNonFiniteVertices(float reach, const pPoint3* onto)
{
  auto usable = [reach](const pPoint3& p) { return within(p, reach); };
  int32 dropped = 0;
  // Whether each object's vertices were all within reach.
  std::vector<char> clean(size_t(objects.CountItems()));
  for (int32 i = 0; i < objects.CountItems(); i++) {
    pObject* o = objects[i];
    if (o == nullptr)
      continue;
    // One pass over the vertices spares the walk over the faces, a read of
    // a vertex at every corner, when none is to drop (nearly always).
    const pPoint3* p = o->vertices != nullptr ? o->vertices->Items() : nullptr;
    uint32 count = o->vertices != nullptr ? uint32(o->vertices->CountItems()) : 0;
    clean[size_t(i)] = all_within(p, count, reach);
    if (!clean[size_t(i)]) {
      dropped += o->faces.RemoveIf([&](const pFace& face, int32) {
        for (int32 k = 0; k < face.CountVertices(); k++)
          if (uint32(face[k]) < count && !usable(p[face[k]]))
            return true;
        return false;
      });
    }
    if (all_within(o->linePoints.Items(), size_t(o->linePoints.CountItems()), reach))
      continue;
    const pPoint3* lp = o->linePoints.Items();
    uint32 points = uint32(o->linePoints.CountItems());
    auto bad = [&](int32 k) { return uint32(k) < points && !usable(lp[k]); };
    dropped += remove_if(o->dots, [&](int32 d) { return bad(d); });
    dropped +=
        remove_if(o->lines, [&](const pSegment& l) { return bad(l.first) || bad(l.second); });
  }
  // The points stay, so that every index keeps its meaning, but move onto a
  // finite point of their list, where they change no bound.
  for (int32 i = 0; i < objects.CountItems(); i++) {
    if (objects[i] == nullptr)
      continue;
    for_each_list(*objects[i], [&](pPointsArray& list) {
      pPoint3* p = list.Items();
      int32 count = list.CountItems();
      if (&list == objects[i]->vertices ? clean[size_t(i)] : all_within(p, size_t(count), reach))
        return;
      const pPoint3* good = std::find_if(p, p + count, usable);
      pPoint3 to = onto != nullptr ? *onto : good < p + count ? *good : pPoint3(0, 0, 0);
      bool moved = false;
      for (int32 k = 0; k < count; k++)
        if (!usable(p[k])) {
          p[k] = to;
          moved = true;
        }
      if (moved)
        list.Touch();
    });
  }
  return dropped;
}

// Medians and spreads (median distance to the median) per axis; a point
// farther than kBulkSpreads spreads from the median is out of the bulk. When
// there is such a point, the box and sphere are those of the bulk.
bool pScene::FitBoundsToBulk()
{
  size_t total = 0;
  for (int32 i = 0; i < objects.CountItems(); i++)
    if (objects[i] != nullptr)
      for_each_list(*objects[i], [&](pPointsArray& list) { total += size_t(list.CountItems()); });
  if (total < 4)
    return false;
  size_t step = std::max<size_t>(1, total / kSampled);
  std::vector<double> axis[3];
  for (std::vector<double>& values : axis)
    values.reserve(total / step + 1);
  // Every step-th point of all the lists, as if they were one.
  size_t seen = 0;
  for (int32 i = 0; i < objects.CountItems(); i++) {
    if (objects[i] == nullptr)
      continue;
    for_each_list(*objects[i], [&](pPointsArray& list) {
      size_t count = size_t(list.CountItems());
      size_t k = (step - seen % step) % step;
      for (; k < count; k += step) {
        axis[0].push_back(list[k].x);
        axis[1].push_back(list[k].y);
        axis[2].push_back(list[k].z);
      }
      seen += count;
    });
  }
  // Every point lies in the box, and so does each axis's median: once the
  // spread of the axes measured so far (never more than the whole spread)
  // reaches as far as the box is wide, every point is in the bulk. Most
  // models end so after their widest axis, without the other medians.
  double extent[3] = {double(box.max.x) - box.min.x, double(box.max.y) - box.min.y,
                      double(box.max.z) - box.min.z};
  int widest = extent[1] > extent[0] ? 1 : 0;
  widest = extent[2] > extent[widest] ? 2 : widest;
  int order[3] = {widest, (widest + 1) % 3, (widest + 2) % 3};
  // A box of no numbers (a first point that was none) never passes.
  auto covers = [&](double reach) {
    return extent[0] <= reach && extent[1] <= reach && extent[2] <= reach;
  };
  double middle[3], spread = 0;
  for (int a : order) {
    middle[a] = median(axis[a]);
    for (double& value : axis[a])
      value = std::fabs(value - middle[a]);
    spread = std::max(spread, median(axis[a]));
    if (spread > 0 && covers(spread * kBulkSpreads))
      return false;
  }
  if (!(spread > 0))
    return false;
  double reach = spread * kBulkSpreads;
  auto inBulk = [&](const pPoint3& p) {
    return std::fabs(p.x - middle[0]) <= reach && std::fabs(p.y - middle[1]) <= reach
           && std::fabs(p.z - middle[2]) <= reach;
  };
  if (inBulk(box.min) && inBulk(box.max))
    return false;
  bool outliers = false;
  bool first = true;
  pPoint3 min, max;
  for (int32 i = 0; i < objects.CountItems(); i++) {
    if (objects[i] == nullptr)
      continue;
    for_each_list(*objects[i], [&](pPointsArray& list) {
      for (int32 k = 0; k < list.CountItems(); k++) {
        const pPoint3& p = list[k];
        if (!inBulk(p)) {
          outliers = true;
          continue;
        }
        if (first) {
          min = max = p;
          first = false;
        }
        min.Set(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
        max.Set(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
      }
    });
  }
  if (!outliers || first)
    return false;
  box.Set(min, max);
  pPoint3 c = box.Center();
  double r2 = 0;
  for (int32 i = 0; i < objects.CountItems(); i++) {
    if (objects[i] == nullptr)
      continue;
    for_each_list(*objects[i], [&](pPointsArray& list) {
      for (int32 k = 0; k < list.CountItems(); k++)
        if (inBulk(list[k])) {
          double x = list[k].x - c.x, y = list[k].y - c.y, z = list[k].z - c.z;
          r2 = std::max(r2, x * x + y * y + z * z);
        }
    });
  }
  sphere.Set(c, float(std::sqrt(r2)));
  return true;
}
