/*
 * Copies a scene's positions and faces out in short locked slices, then simplifies that copy on
 * several threads without the scene. Faces become triangles grouped by material; a group too big
 * for one piece is ordered in space and cut, the pieces are simplified apart, and those of one
 * material are then joined and simplified again. Indices stay those of the object's own vertices,
 * apart from a compact numbering inside simplify_triangles. The output is written at the very end,
 * so a cancelled, changed or too large run leaves it as it was.
 */
#include "viewer/render/SimplifiedMesh.h"

#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pScene.h"
#include "platform/support/Autolock.h"
#include "qev/QEVparallel.h"
#include "viewer/render/FaceTriangles.h"

#include <meshoptimizer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

size_t SimplifiedMesh::Bytes() const
{
  size_t bytes = objects.capacity() * sizeof(Object);
  for (const Object& o : objects)
    bytes += o.indices.capacity() * sizeof(uint32) + o.runs.capacity() * sizeof(Run);
  return bytes;
}

bool SimplifiedMesh::Matches(const pScene& scene) const
{
  if (objects.size() != size_t(scene.objects.CountItems()))
    return false;
  for (size_t i = 0; i < objects.size(); i++) {
    const pObject* o = scene.objects[int32(i)];
    int32 vertices = o != nullptr ? o->CountVertices() : 0;
    int32 faces = o != nullptr ? o->CountFaces() : 0;
    if (objects[i].vertexCount != vertices || objects[i].faceCount != faces)
      return false;
  }
  return true;
}

namespace {

// Faces or vertices read under one hold of the scene's lock.
const int32 kSlice = 65536;

// Three corners, and the place of the centre along a curve through space.
struct Triangle {
  uint32 corners[3];
  uint32 key;
};

// What was read of one object: its positions and its faces as triangles,
// those of each material together.
struct Gathered {
  struct Group {
    const pMaterial* material;
    int64 first;
    int64 count;
  };
  int32 vertexCount = 0;
  int32 faceCount = 0;
  std::vector<float> positions;
  std::vector<Triangle> triangles;
  std::vector<Group> groups;
};

// A stretch of one group's triangles simplified at once.
struct Piece {
  int32 object;
  const pMaterial* material;
  int64 first;
  int64 count;
  // Indices of the object's vertices, three a triangle. After joining, the first piece of a
  // material holds them all and the others are empty.
  std::vector<uint32> result;
  // The vertices the result uses.
  size_t points = 0;
};

void triangulate(const pPoint3* points, const pFace& face, std::vector<uint32>* out)
{
  out->clear();
  const int32* corners = face.Indices();
  int32 n = face.CountVertices();
  // A convex face becomes a fan around its first corner, n - 2 triangles: corners a, b, c, d give
  // abc and acd. A fan could spill outside a face that is not convex, so such a face goes to Cut.
  // Triangles need no test, and fewer than three corners give nothing.
  if (n > 3 && !face_triangles::IsConvex(points, corners, n)) {
    face_triangles::Cut(points, corners, n, out);
    return;
  }
  for (int32 i = 1; i + 1 < n; i++)
    out->insert(out->end(), {uint32(corners[0]), uint32(corners[i]), uint32(corners[i + 1])});
}

// Reads the scene in slices, each under the lock, checking that it is still
// the scene first seen.
class Reader {
public:
  Reader(pScene* scene, const std::atomic<bool>& cancel, std::mutex* reading)
      : fScene(scene), fCancel(cancel), fReading(reading)
  {
  }

  // Runs `read` with the scene locked; false when cancelled or changed.
  template <typename Read>
  bool Slice(Read read)
  {
    // Declared before the scene's lock, so it is taken first and released last. The flag is looked
    // at while it is held: a canceller that sets the flag under the same mutex knows that no read
    // is running and that none will begin.
    std::unique_lock<std::mutex> guard;
    if (fReading != nullptr)
      guard = std::unique_lock<std::mutex>(*fReading);
    if (fCancel.load(std::memory_order_relaxed)) {
      fResult = SimplifyResult::kCancelled;
      return false;
    }
    BAutolock lock(fScene);
    if (!lock.IsLocked() || !Unchanged()) {
      fResult = SimplifyResult::kChanged;
      return false;
    }
    read(*fScene);
    return true;
  }

  bool Start(std::vector<Gathered>* objects)
  {
    // The counts stored here are what later slices compare the scene with. fObjects is set last,
    // because while it is null Unchanged accepts whatever it finds. The vector must stay in place
    // as long as slices are read.
    return Slice([&](const pScene& scene) {
      objects->resize(size_t(scene.objects.CountItems()));
      for (size_t i = 0; i < objects->size(); i++) {
        const pObject* o = scene.objects[int32(i)];
        (*objects)[i].vertexCount = o != nullptr ? o->CountVertices() : 0;
        (*objects)[i].faceCount = o != nullptr ? o->CountFaces() : 0;
      }
      fObjects = objects;
    });
  }

  SimplifyResult Result() const { return fResult; }

private:
  // Asked at the start of each slice, because the scene may change while its lock is released
  // between two of them, and a shorter list would no longer hold the positions still to be read.
  bool Unchanged() const
  {
    if (fObjects == nullptr)
      return true;
    if (fObjects->size() != size_t(fScene->objects.CountItems()))
      return false;
    for (size_t i = 0; i < fObjects->size(); i++) {
      const pObject* o = fScene->objects[int32(i)];
      int32 vertices = o != nullptr ? o->CountVertices() : 0;
      int32 faces = o != nullptr ? o->CountFaces() : 0;
      if ((*fObjects)[i].vertexCount != vertices || (*fObjects)[i].faceCount != faces)
        return false;
    }
    return true;
  }

  pScene* fScene;
  const std::atomic<bool>& fCancel;
  std::mutex* fReading;
  std::vector<Gathered>* fObjects = nullptr;
  SimplifyResult fResult = SimplifyResult::kDone;
};

// Positions, then the triangles of each material in two walks over the
// faces: one to count them, one to put them in their material's place.
bool gather(Reader& reader, int32 index, Gathered* out)
{
  if (out->faceCount == 0 || out->vertexCount == 0)
    return true;
  out->positions.resize(size_t(out->vertexCount) * 3);
  for (int32 first = 0; first < out->vertexCount; first += kSlice) {
    bool read = reader.Slice([&](const pScene& scene) {
      const pObject& o = *scene.objects[index];
      int32 end = std::min(out->vertexCount, first + kSlice);
      for (int32 i = first; i < end; i++) {
        const pPoint3& p = (*o.vertices)[i];
        std::copy(&p.x, &p.x + 3, out->positions.begin() + size_t(i) * 3);
      }
    });
    if (!read)
      return false;
  }
  const pPoint3* points = reinterpret_cast<const pPoint3*>(out->positions.data());
  std::unordered_map<const pMaterial*, size_t> groupOf;
  std::vector<int64> filled;
  std::vector<uint32> corners;
  // The first walk counts, so that the triangles can be allocated once at their exact number; the
  // second writes them.
  for (int walk = 0; walk < 2; walk++) {
    for (int32 first = 0; first < out->faceCount; first += kSlice) {
      bool read = reader.Slice([&](const pScene& scene) {
        const pObject& o = *scene.objects[index];
        int32 end = std::min(out->faceCount, first + kSlice);
        for (int32 i = first; i < end; i++) {
          const pFace* face = o.faces[i];
          if (face == nullptr || !face_triangles::Drawable(*face, out->vertexCount))
            continue;
          triangulate(points, *face, &corners);
          // The material pointer is a key here and is not followed. Faces without a material form
          // a group of their own under null.
          auto [at, added] = groupOf.try_emplace(face->material, out->groups.size());
          if (added)
            out->groups.push_back({face->material, 0, 0});
          if (walk == 0) {
            out->groups[at->second].count += int64(corners.size() / 3);
            continue;
          }
          for (size_t k = 0; k < corners.size(); k += 3) {
            out->triangles[size_t(filled[at->second]++)] = {
                {corners[k], corners[k + 1], corners[k + 2]}, 0};
          }
        }
      });
      if (!read)
        return false;
    }
    if (walk == 0) {
      // Running totals turn counts into starts: groups of 5 and 3 triangles start at 0 and 5, with
      // 8 in total. The copies in filled then move on as triangles are written.
      int64 total = 0;
      for (Gathered::Group& g : out->groups) {
        g.first = total;
        total += g.count;
        filled.push_back(g.first);
      }
      out->triangles.resize(size_t(total));
    }
  }
  return true;
}

uint64 spread_bits(uint64 v)
{
  // Spreads the low ten bits so that two empty bits lie between neighbours, leaving room for the
  // other two axes: 3, binary 11, becomes 9, binary 1001.
  v &= 0x3FF;
  v = (v | v << 16) & 0x30000FF;
  v = (v | v << 8) & 0x300F00F;
  v = (v | v << 4) & 0x30C30C3;
  v = (v | v << 2) & 0x9249249;
  return v;
}

// Puts a group's triangles in the order of their centres along a Morton
// curve, so that consecutive stretches are compact patches in space: the
// edges kept between pieces are then few.
void order_in_space(Gathered& o, const Gathered::Group& g)
{
  const float* p = o.positions.data();
  Triangle* first = o.triangles.data() + g.first;
  Triangle* end = first + g.count;
  float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
  for (const Triangle* t = first; t != end; t++) {
    for (uint32 v : t->corners) {
      for (int a = 0; a < 3; a++) {
        low[a] = std::min(low[a], p[size_t(v) * 3 + a]);
        high[a] = std::max(high[a], p[size_t(v) * 3 + a]);
      }
    }
  }
  for (Triangle* t = first; t != end; t++) {
    uint64 code = 0;
    for (int a = 0; a < 3; a++) {
      float c = (p[size_t(t->corners[0]) * 3 + a] + p[size_t(t->corners[1]) * 3 + a]
                 + p[size_t(t->corners[2]) * 3 + a])
                / 3;
      float span = high[a] - low[a];
      // A flat group has no span along one axis; its share there is 0 instead of a division by
      // zero.
      float share = span > 0 ? (c - low[a]) / span : 0;
      uint64 cell = uint64(std::clamp(share, 0.0f, 1.0f) * 1023.0f);
      // The bits of the axes interleave, x lowest: cell (1, 1, 0) gives 3. Three times ten bits
      // fit the 32-bit key.
      code |= spread_bits(cell) << a;
    }
    t->key = uint32(code);
  }
  std::sort(first, end, [](const Triangle& a, const Triangle& b) { return a.key < b.key; });
}

// To about `target` triangles, over the triangles' own vertices only, so
// that the working memory follows them, not the object. `points` counts the
// vertices kept.
std::vector<uint32> simplify_triangles(const float* objectPositions, const Triangle* tri,
                                       int64 count, int64 target, float error, float worldSize,
                                       size_t* points)
{
  size_t indexCount = size_t(count) * 3;
  auto corner = [tri](size_t i) { return tri[i / 3].corners[i % 3]; };
  // Pieces simplified a little below their aim may join below the
  // material's: nothing is left to take away.
  target = std::clamp<int64>(target, 1, count);
  // The triangles' vertices, sorted and without duplicates, give a compact numbering: corners 70,
  // 7, 70 make the list 7, 70 and the local indices 1, 0, 1.
  std::vector<uint32> vertices(indexCount);
  for (size_t i = 0; i < indexCount; i++)
    vertices[i] = corner(i);
  std::sort(vertices.begin(), vertices.end());
  vertices.erase(std::unique(vertices.begin(), vertices.end()), vertices.end());
  std::vector<uint32> local(indexCount);
  for (size_t i = 0; i < indexCount; i++)
    local[i] =
        uint32(std::lower_bound(vertices.begin(), vertices.end(), corner(i)) - vertices.begin());
  std::vector<float> positions(vertices.size() * 3);
  for (size_t i = 0; i < vertices.size(); i++)
    std::copy_n(objectPositions + size_t(vertices[i]) * 3, 3, positions.data() + i * 3);
  // meshoptimizer takes the error relative to the extent of the mesh it is given, while the
  // setting is a share of the world. With error 0.005 and a world 200 across, the allowed
  // deviation is 1; for a piece of scale 50 that is 0.02.
  float scale = meshopt_simplifyScale(positions.data(), vertices.size(), 3 * sizeof(float));
  float relative = scale > 0 ? error * worldSize / scale : error;
  std::vector<uint32> kept(indexCount);
  // Locking the border fixes the edges that belong to a single triangle of this mesh: open edges,
  // material borders and the cuts between pieces. The result can stay above the target because of
  // it, or because of the error limit.
  size_t keptCount = meshopt_simplify(kept.data(), local.data(), indexCount, positions.data(),
                                      vertices.size(), 3 * sizeof(float), size_t(target) * 3,
                                      relative, meshopt_SimplifyLockBorder, nullptr);
  kept.resize(keptCount);
  meshopt_optimizeVertexCache(kept.data(), kept.data(), keptCount, vertices.size());
  std::vector<bool> used(vertices.size(), false);
  *points = 0;
  // Must follow the calls above, which need local indices: here they turn back into the object's,
  // while the first use of each vertex is counted.
  for (uint32& i : kept) {
    *points += used[i] ? 0 : 1;
    used[i] = true;
    i = vertices[i];
  }
  kept.shrink_to_fit();
  return kept;
}

void simplify_piece(const Gathered& o, const SimplifySettings& settings, double ratio,
                    float worldSize, Piece* piece)
{
  int64 target = std::llround(double(piece->count) * ratio);
  piece->result =
      simplify_triangles(o.positions.data(), o.triangles.data() + piece->first, piece->count,
                         target, settings.error, worldSize, &piece->points);
}

// The pieces of one material, simplified apart with the edges between them
// kept, are simplified once more together: those edges go too.
void join_pieces(const Gathered& o, const SimplifySettings& settings, double ratio, float worldSize,
                 Piece* first, Piece* end)
{
  int64 source = 0;
  std::vector<Triangle> joined;
  for (Piece* p = first; p != end; p++) {
    // The target is a share of the triangles before the first pass, not of what it left: two
    // pieces of 100000 at a ratio of 0.25 aim at 50000 together.
    source += p->count;
    for (size_t i = 0; i + 2 < p->result.size(); i += 3)
      joined.push_back({{p->result[i], p->result[i + 1], p->result[i + 2]}, 0});
    // Swapping with an empty vector gives the memory back, which clear would not do. The points go
    // to 0 too, so that the final sum counts the joined result alone.
    std::vector<uint32>().swap(p->result);
    p->points = 0;
  }
  int64 target = std::llround(double(source) * ratio);
  first->result = simplify_triangles(o.positions.data(), joined.data(), int64(joined.size()),
                                     target, settings.error, worldSize, &first->points);
}

std::vector<Piece> cut_into_pieces(std::vector<Gathered>& objects, int32 pieceTriangles)
{
  std::vector<Piece> pieces;
  for (size_t i = 0; i < objects.size(); i++) {
    for (const Gathered::Group& g : objects[i].groups) {
      if (g.count > pieceTriangles)
        order_in_space(objects[i], g);
      // Rounded up and then divided evenly, so that no small remainder is left: 300000 triangles
      // with pieces of 131072 make three pieces of 100000. An empty group makes none.
      int64 parts = (g.count + pieceTriangles - 1) / pieceTriangles;
      for (int64 k = 0; k < parts; k++) {
        int64 first = g.count * k / parts;
        int64 end = g.count * (k + 1) / parts;
        pieces.push_back({int32(i), g.material, g.first + first, end - first, {}, 0});
      }
    }
  }
  return pieces;
}

}  // namespace

SimplifyResult SimplifyScene(pScene* scene, const SimplifySettings& settings,
                             const std::atomic<bool>& cancel, SimplifiedMesh* out,
                             std::mutex* reading)
{
  Reader reader(scene, cancel, reading);
  std::vector<Gathered> objects;
  if (!reader.Start(&objects))
    return reader.Result();
  float worldSize = 0;
  reader.Slice([&](const pScene& s) {
    pVector3 extent(s.box.min, s.box.max);
    worldSize = std::max({extent.x, extent.y, extent.z});
  });
  for (size_t i = 0; i < objects.size(); i++) {
    if (!gather(reader, int32(i), &objects[i]))
      return reader.Result();
  }
  int64 source = 0;
  for (const Gathered& o : objects)
    source += int64(o.triangles.size());
  // Nothing to simplify counts as a refusal, which SimplifiedWorld does not try again for the same
  // scene.
  if (source == 0)
    return SimplifyResult::kTooLarge;
  // One ratio serves the whole world: with 1000000 triangles and a target of 200000, each material
  // aims at a fifth of its own. It stops at 1 for a world already under the target.
  double ratio = std::min(1.0, double(settings.targetTriangles) / double(source));
  std::vector<Piece> pieces = cut_into_pieces(objects, std::max(1, settings.pieceTriangles));

  std::atomic<size_t> next{0};
  std::atomic<size_t> bytes{0};
  std::atomic<bool> tooLarge{false};
  auto work = [&](int32) {
    // The atomic counter hands out each piece once, and a thread writes to the piece it took
    // alone, so the list needs no lock.
    for (size_t i = next++; i < pieces.size(); i = next++) {
      if (cancel.load(std::memory_order_relaxed) || tooLarge.load(std::memory_order_relaxed))
        return;
      simplify_piece(objects[size_t(pieces[i].object)], settings, ratio, worldSize, &pieces[i]);
      // Summed while pieces finish, so that a copy over the cap is given up early; the joined
      // result is measured again below.
      if ((bytes += UploadedBytes(pieces[i].result.size(), pieces[i].points)) > settings.byteCap)
        tooLarge = true;
    }
  };
  QEVrunJobs(std::max(1, std::min<int32>(settings.threads, int32(pieces.size()))), work);
  if (cancel.load())
    return SimplifyResult::kCancelled;
  if (tooLarge)
    return SimplifyResult::kTooLarge;
  // Each material's pieces, as [first, end) of the list.
  std::vector<std::pair<size_t, size_t>> groups;
  // Pieces lie in the order of objects and then materials, and a material has one group in an
  // object, so neighbours that agree belong together.
  for (size_t i = 0; i < pieces.size(); i++) {
    if (i == 0 || pieces[i].object != pieces[i - 1].object
        || pieces[i].material != pieces[i - 1].material)
      groups.push_back({i, i});
    groups.back().second = i + 1;
  }
  next = 0;
  auto join = [&](int32) {
    for (size_t i = next++; i < groups.size(); i = next++) {
      if (cancel.load(std::memory_order_relaxed))
        return;
      auto [first, end] = groups[i];
      if (end - first > 1) {
        join_pieces(objects[size_t(pieces[first].object)], settings, ratio, worldSize,
                    &pieces[first], pieces.data() + end);
      }
    }
  };
  QEVrunJobs(std::max(1, std::min<int32>(settings.threads, int32(groups.size()))), join);
  if (cancel.load())
    return SimplifyResult::kCancelled;
  int64 kept = 0;
  size_t uploaded = 0;
  for (const Piece& p : pieces) {
    kept += int64(p.result.size() / 3);
    uploaded += UploadedBytes(p.result.size(), p.points);
  }
  tooLarge = uploaded > settings.byteCap;
  // With the default settings, 300000 triangles brought down to 200000 are refused, since half
  // would be 150000.
  if (tooLarge || double(kept) > settings.mostShare * double(source))
    return SimplifyResult::kTooLarge;

  SimplifiedMesh mesh;
  mesh.objects.resize(objects.size());
  for (size_t i = 0; i < objects.size(); i++) {
    mesh.objects[i].vertexCount = objects[i].vertexCount;
    mesh.objects[i].faceCount = objects[i].faceCount;
  }
  // The positions and triangles that were read are freed before the copy's own vectors grow, which
  // keeps the peak of memory lower.
  objects.clear();
  for (Piece& p : pieces) {
    SimplifiedMesh::Object& o = mesh.objects[size_t(p.object)];
    if (p.result.empty())
      continue;
    if (o.runs.empty() || o.runs.back().material != p.material)
      o.runs.push_back({p.material, 0});
    o.runs.back().count += int32(p.result.size());
    o.indices.insert(o.indices.end(), p.result.begin(), p.result.end());
    std::vector<uint32>().swap(p.result);
  }
  mesh.sourceTriangles = source;
  mesh.triangles = kept;
  *out = std::move(mesh);
  return SimplifyResult::kDone;
}
