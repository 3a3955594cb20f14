/*
 * Gathers texture coordinates by face corner and then folds them into one coordinate per vertex.
 * The constructor lays the corners of all faces end to end in flat arrays, Set fills slots in
 * them, and Apply walks the faces in the same layout, pointing corners at new vertex copies where
 * coordinates clash. The layout is fixed at construction, so the corner counts of the faces must
 * stay the same until Apply has run.
 */
#include "addons/contract/TexturedCorners.h"

#include "lib/sorvane/pObject.h"

#include <cstring>
#include <unordered_map>

namespace {

uint32 Bits(float v)
{
  uint32 bits;
  std::memcpy(&bits, &v, sizeof(bits));
  return bits;
}

// A copy of a vertex for one coordinate; coordinates compare by their bits,
// so that even a NaN finds its copy again.
struct CopyKey {
  int32 vertex;
  uint32 s, t;

  bool operator==(const CopyKey&) const = default;
};

struct CopyHash {
  size_t operator()(const CopyKey& k) const
  {
    uint64 h = uint64(uint32(k.vertex)) * 0x9E3779B97F4A7C15ull;
    h ^= (uint64(k.s) << 32 | k.t) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    return size_t(h);
  }
};

}  // namespace

TexturedCorners::TexturedCorners(const pObject& object)
{
  int32 faces = object.faces.CountItems();
  // Running totals with one extra entry: faces of 3 and 4 corners give 0, 3, 7, and the last total
  // sizes the corner arrays.
  fFirst.resize(size_t(faces) + 1, 0);
  for (int32 f = 0; f < faces; f++)
    fFirst[size_t(f) + 1] = fFirst[size_t(f)] + object.faces[f]->CountVertices();
  fCoords.resize(size_t(fFirst.back()));
  fGiven.resize(size_t(fFirst.back()), false);
}

void TexturedCorners::Set(int32 face, int32 corner, float s, float t)
{
  // The face and corner must lie within the counts taken at construction. A second call for the
  // same corner replaces the first.
  size_t at = size_t(fFirst[size_t(face)] + corner);
  fCoords[at] = pTexPoint(s, t, 0.0f, 1.0f);
  fGiven[at] = true;
  fAnySet = true;
}

int32 TexturedCorners::Apply(pObject& object) const
{
  // A result of 0 therefore also covers this failure, not only a run that needed no split.
  if (!object.OwnVertices())
    return 0;
  pPointsArray& points = *object.vertices;
  int32 n = points.CountItems();
  // Normals are extended only when there is exactly one per vertex; a list of another length is
  // left alone.
  bool normals = object.normals != nullptr && object.normals->CountItems() == n;
  std::vector<pTexPoint> coords(size_t(n), pTexPoint(0.0f, 0.0f, 0.0f, 1.0f));
  std::vector<bool> claimed(size_t(n), false);
  std::vector<int32> copyOf;  // the vertex each added vertex copies
  std::unordered_map<CopyKey, int32, CopyHash> copies;
  std::vector<int32> indices;
  for (int32 f = 0; f + 1 < int32(fFirst.size()); f++) {
    pFace& face = *object.faces[f];
    indices.assign(face.Indices(), face.Indices() + face.CountVertices());
    bool changed = false;
    for (size_t k = 0; k < indices.size(); k++) {
      size_t at = size_t(fFirst[size_t(f)]) + k;
      int32 v = indices[k];
      // A corner whose index lies outside the vertex list keeps that index and never reaches the
      // per-vertex arrays.
      if (!fGiven[at] || v < 0 || v >= n)
        continue;
      const pTexPoint& st = fCoords[at];
      if (!claimed[size_t(v)]) {
        coords[size_t(v)] = st;
        claimed[size_t(v)] = true;
        continue;
      }
      if (Bits(coords[size_t(v)].s) == Bits(st.s) && Bits(coords[size_t(v)].t) == Bits(st.t))
        continue;
      // With n = 4, if vertex 2 holds (0, 0) and a corner brings (1, 0), that corner gets index 4;
      // later corners of vertex 2 with (1, 0) find the same copy.
      auto [copy, added] =
          copies.try_emplace(CopyKey{v, Bits(st.s), Bits(st.t)}, n + int32(copyOf.size()));
      if (added) {
        copyOf.push_back(v);
        coords.push_back(st);
      }
      indices[k] = copy->second;
      changed = true;
    }
    if (changed)
      face.SetTo(face.material, long(indices.size()), indices.data());
  }

  int32 added = int32(copyOf.size());
  points.GrowForItems(long(n) + added - points.Capacity());
  // Appended in the order the copies were numbered, so entry i lands at n + i, the index the faces
  // already hold.
  for (int32 v : copyOf)
    points.AddItem(points[v]);
  if (normals) {
    pVectorsArray& list = *object.normals;
    list.GrowForItems(long(n) + added - list.Capacity());
    for (int32 v : copyOf)
      list.AddItem(list[v]);
  }
  object.texPoints.Assign(long(coords.size()), pTexPoint(0.0f, 0.0f, 0.0f, 1.0f));
  std::copy(coords.begin(), coords.end(), object.texPoints.Items());
  return added;
}
