// The objects of an OBJ file, built once it is read: each corner's
// position, texture coordinate, normal and smoothing group picks its
// vertex, and the faces name those vertices.
#include "addons/obj/ParserObj.h"

#include "addons/obj/LexerObj.h"

#include "lib/sorvane/SorvaneSamePlaces.h"
#include "lib/sorvane/SorvaneVertexIndex.h"
#include "qev/QEVparallel.h"

#include <cstdio>

namespace {

// Each item's place among the items equal to it: the lowest. Empty when
// every item is unique, so that the common case costs no table.
std::vector<int32> SamePlaces(const pPointsArray& items, int32 threads)
{
  if (threads > 1)
    return SorvaneSamePlaces(items, threads);
  // An empty result stands for "every item is its own place", which SameAs relies on. Items A, B,
  // A give 0, 1, 0; A, B, C give the empty table.
  std::vector<int32> places;
  int32 count = items.CountItems();
  if (count < 2)
    return places;
  SorvaneVertexIndex index;
  index.Sync(items);
  bool unique = true;
  places.resize(size_t(count));
  for (int32 i = 0; i < count; i++) {
    int32 same = index.Find(items, items[i]);
    places[size_t(i)] = same >= 0 ? same : i;
    unique = unique && places[size_t(i)] == i;
  }
  if (unique)
    ReleaseAll(places);
  return places;
}

// Bounds the scratch list of one round of BuildFacesOnThreads: 524288 corners, passed by less than
// one face, since faces are taken whole.
constexpr size_t kChunkCorners = size_t(1) << 19;

void AddFace(pObject* object, pMaterial* m, const int32* corners, uint32 count)
{
  if (count == 3)
    object->faces.AddItem(pFace(m, corners[0], corners[1], corners[2]));
  else
    object->faces.AddItem(pFace(m, long(count), corners));
}

// A negative number means the corner has none of that kind and passes through unchanged, so it is
// never used as an index.
int32 SameAs(const std::vector<int32>& places, int32 i)
{
  return places.empty() || i < 0 ? i : places[size_t(i)];
}

template <class T>
uint64 Bytes(const std::vector<T>& v)
{
  // Capacity rather than size, because the budget is about memory taken, including what growth has
  // reserved.
  return uint64(v.capacity()) * sizeof(T);
}

}  // namespace

// Follows every group pointer, so it may run only while the groups exist; BuildObjects nulls them
// one by one.
uint64 ParserObj::HeldBytes() const
{
  uint64 bytes =
      uint64(fPositions.Capacity() + fTexCoords.Capacity() + fNormals.Capacity()) * sizeof(pPoint3)
      + Bytes(fColors) + Bytes(fForward);
  for (const auto& group : fGroups)
    bytes += sizeof(Group) + Bytes(group->positions) + Bytes(group->texCoords)
             + Bytes(group->normals) + Bytes(group->faces) + Bytes(group->runs)
             + Bytes(group->polylineVertices) + Bytes(group->polylines);
  return bytes;
}

// Measured again each time the input has grown by a sixteenth.
void ParserObj::ChargeRead(uint64 position)
{
  if (position < fNextCharge)
    return;
  // The step is 4096 up to position 65536 and a sixteenth beyond it: at 1600000 the next
  // measurement waits for 1700000. Walking all groups on every call would be slow when there are
  // many.
  fNextCharge = position + std::max<uint64>(4096, position / 16);
  if (HeldBytes() > LoadLimit())
    OverBudget();
}

// The objects at their largest: every corner a vertex of its own.
void ParserObj::ChargeBuild()
{
  // BuildObjects makes one slot per position for the whole build, so the slots are counted once
  // and not per group.
  uint64 bytes = HeldBytes() + uint64(fPositions.CountItems()) * sizeof(JoinSlot);
  for (const auto& group : fGroups) {
    uint64 corners = group->positions.size() + group->polylineVertices.size();
    bytes += sizeof(pObject) + uint64(group->kept) * sizeof(pFace)
             + corners * (sizeof(pPoint3) + sizeof(pVector3) + 2 * sizeof(int32));
    if (!group->texCoords.empty())
      bytes += corners * sizeof(pTexPoint);
  }
  if (bytes > LoadLimit())
    OverBudget();
}

void ParserObj::OverBudget()
{
  char text[160];
  std::snprintf(text, sizeof(text),
                "the scene takes more than the load limit of %llu MB (VELURN_LOAD_LIMIT_MB)",
                static_cast<unsigned long long>(LoadLimit() >> 20));
  // Leaves by exception, which the callers rely on: they have no path for going on over the limit.
  throw QEVparserException(QEV_ERR_NO_MEMORY, text);
}

// Faces that named a vertex, texture coordinate or normal beyond those read
// so far: the whole file is read now.
void ParserObj::CheckForwardFaces()
{
  struct List {
    const std::vector<int32>& places;
    int32 count;
    const char* what;
  };
  for (const Forward& forward : fForward) {
    Group& group = *forward.group;
    // Read without masking kDropped, so the face must still be unmarked here: a face may stand in
    // fForward only once.
    uint32 corners = group.faces[forward.face];
    const List lists[] = {{group.positions, fPositions.CountItems(), "vertex"},
                          {group.texCoords, fTexCoords.CountItems(), "texture coordinate"},
                          {group.normals, fNormals.CountItems(), "normal"}};
    for (const List& list : lists) {
      // The second bound ends the loop at once for a group without texture coordinates or normals,
      // whose list is empty.
      for (size_t c = forward.corner; c < forward.corner + corners && c < list.places.size(); c++) {
        // A place of -1 (none given) passes as well. With 8 vertices read, place 7 is the last
        // good one, and place 8 is reported as 9, the file's own 1-based number.
        if (list.places[c] < list.count)
          continue;
        TraceLine(forward.line) << "face dropped: " << list.what << ' ' << long(list.places[c] + 1)
                                << " is not in 1.." << long(list.count) << QEVbufferEol;
        // Only the high bit is set. The corner count stays readable below it, because the face's
        // corners remain in the lists and the builders must step over them.
        group.faces[forward.face] |= kDropped;
        group.kept--;
        break;
      }
      // One bad number drops the face, so it is reported and taken off kept only once.
      if (group.faces[forward.face] & kDropped)
        break;
    }
  }
  ReleaseAll(fForward);
}

void ParserObj::BuildObjects()
{
  const QEVparallelSettings& parallel = QEVparallelSettings::Get();
  int32 threads = parallel.Parallel(Lexer()->GetInputSize()) ? parallel.threads : 1;
  fSamePosition = SamePlaces(fPositions, threads);
  fSameTexCoord = SamePlaces(fTexCoords, threads);
  fSameNormal = SamePlaces(fNormals, threads);
  // Stamp 0 marks a slot no object has used. BuildGroup raises fStamp before its first join, so
  // the first object works with stamp 1 and finds every slot free.
  fSlots.assign(size_t(fPositions.CountItems()), JoinSlot{0, 0, 0, 0, 0});
  fStamp = 0;
  fBuildThreads = threads;
  for (auto& group : fGroups) {
    BuildGroup(*group);
    // What is built needs the memory more.
    group = nullptr;
  }
}

void ParserObj::BuildGroup(Group& group)
{
  if (group.kept == 0 && group.polylines.empty())
    return;
  pObject* object = NewObject(group.name.c_str(), 0, 0, group.kept, 0);
  // A new stamp makes all slots of the previous object stale at once, so a small object does not
  // pay for clearing one slot per position in the file.
  fStamp++;
  // Clearing walks every bucket: a table a large object grew is dropped, so
  // many small objects after it cost what they hold.
  if (fExtraVertices.bucket_count() > 64)
    ReleaseAll(fExtraVertices);
  else
    fExtraVertices.clear();
  fVertexPositions.clear();
  fVertexTexCoords.clear();
  bool textured = !group.texCoords.empty();
  if (fBuildThreads > 1 && group.positions.size() >= kThreadedCorners)
    BuildFacesOnThreads(group, object);
  else
    BuildFaces(group, object);
  int32 vertices = int32(fVertexPositions.size());
  object->vertices->SetAlloc(vertices, 0);
  // fVertexPositions and fVertexTexCoords grow together in AddVertex, so entry i of both describes
  // vertex i, and the points and texture points added below line up by index.
  for (int32 p : fVertexPositions)
    object->vertices->AddItem(fPositions[p]);
  if (textured) {
    object->texPoints.SetAlloc(vertices, 0);
    for (int32 t : fVertexTexCoords) {
      if (t < 0) {
        // A vertex without a texture coordinate still gets an entry; leaving it out would shift
        // the texture points of all later vertices.
        object->texPoints.AddItem(pTexPoint(0, 0, 0, 1));
        continue;
      }
      const pPoint3& uvw = fTexCoords[t];
      object->texPoints.AddItem(pTexPoint(uvw.x, uvw.y, uvw.z, 1));
    }
  }
  BuildPolylines(group, object);
}

void ParserObj::BuildFaces(Group& group, pObject* object)
{
  bool textured = !group.texCoords.empty();
  bool normals = !group.normals.empty();
  size_t corner = 0;
  size_t run = 0;
  pMaterial* material = nullptr;
  int32 smoothing = kSmooth;
  for (uint32 f = 0; f < group.faces.size(); f++) {
    // Several runs can start at one face, and the last one holds. The runs must be in rising face
    // order, or the walk would stop at one already passed.
    while (run < group.runs.size() && group.runs[run].face == f) {
      material = group.runs[run].material;
      smoothing = group.runs[run].smoothing;
      run++;
    }
    uint32 count = group.faces[f] & ~kDropped;
    const int32* positions = group.positions.data() + corner;
    if (!(group.faces[f] & kDropped)) {
      // Takes the positions as the file numbers them, before equal ones are joined: colours are
      // kept per position, and two equal positions may differ in colour.
      pMaterial* m = FaceMaterial(material, positions, count);
      fCorners.resize(count);
      for (uint32 k = 0; k < count; k++) {
        int32 t = textured ? group.texCoords[corner + k] : -1;
        int32 n = normals ? group.normals[corner + k] : -1;
        fCorners[k] = Join(positions[k], t, n, smoothing);
      }
      AddFace(object, m, fCorners.data(), count);
    }
    // Dropped faces advance the corner too; otherwise every later face would read its neighbour's
    // corners.
    corner += count;
  }
}

pMaterial* ParserObj::FaceMaterial(pMaterial* material, const int32* positions, uint32 count)
{
  // Colours on all corners win over the material in force; a face with only some coloured falls
  // back to that material, then to the default.
  if (!fColors.empty())
    if (pMaterial* colored = ColorMaterial(positions, count))
      return colored;
  return material != nullptr ? material : DefaultMaterial();
}

// The joins of BuildFaces, a chunk of faces at a time: each thread takes
// the corners whose position is in its share, in order, through the slots
// and a table of its own; a corner that makes a vertex names itself (-1 -
// its place in the chunk), the others the vertex or corner that made
// theirs. The vertices are then made in corner order, as Join makes them.
void ParserObj::BuildFacesOnThreads(Group& group, pObject* object)
{
  int32 threads = fBuildThreads;
  struct Share {
    std::unordered_map<JoinKey, int32, JoinKeyHash> extra;
    // These point into fSlots, which keeps its size during the build, and into values of the
    // share's own unordered_map, whose elements stay where they are when it rehashes.
    std::vector<int32*> fresh;  // vertices that name a corner of the chunk
  };
  std::vector<Share> shares(static_cast<size_t>(threads));
  // Scatters positions over 0..threads-1; with 4 threads position 0 goes to share 0 and position 1
  // to share 2. As one position belongs to one thread, its slot and table entries need no lock.
  auto shareOf = [threads](int32 p) {
    return int32((uint64(uint32(p) * 0x9E3779B9u) * uint64(threads)) >> 32);
  };
  bool textured = !group.texCoords.empty();
  bool normals = !group.normals.empty();
  const uint32 faces = uint32(group.faces.size());
  std::vector<int32> ids;
  size_t corner = 0;
  size_t run = 0;
  pMaterial* material = nullptr;
  int32 smoothing = kSmooth;
  for (uint32 first = 0; first < faces;) {
    uint32 last = first;
    size_t start = corner, end = corner;
    // The limit is tested before a face is added, so even a face larger than the whole chunk is
    // taken and the loop moves on.
    while (last < faces && end - start < kChunkCorners)
      end += group.faces[last++] & ~kDropped;
    ids.assign(end - start, 0);
    QEVrunJobs(threads, [&](int32 k) {
      Share& share = shares[size_t(k)];
      // Each job walks from its own copies of the corner, run and smoothing. The shared ones move
      // only in the serial pass, once all jobs are done.
      size_t c = start, r = run;
      int32 s = smoothing;
      for (uint32 f = first; f < last; f++) {
        while (r < group.runs.size() && group.runs[r].face == f)
          s = group.runs[r++].smoothing;
        uint32 count = group.faces[f] & ~kDropped;
        for (uint32 i = 0; i < count && !(group.faces[f] & kDropped); i++) {
          size_t at = c + i;
          // The share must be chosen from the joined position: two equal positions with different
          // numbers would otherwise go to different threads and never meet.
          int32 p = SameAs(fSamePosition, group.positions[at]);
          if (shareOf(p) != k)
            continue;
          int32& id = ids[at - start];
          // Corner 0 of the chunk becomes -1 and corner 5 becomes -6, so a negative id is a corner
          // still to be resolved, and 0 or more is a finished vertex number.
          int32 mine = -1 - int32(at - start);
          if (s == kFlat) {
            id = mine;
            continue;
          }
          int32 t = textured ? SameAs(fSameTexCoord, group.texCoords[at]) : -1;
          int32 n = normals ? SameAs(fSameNormal, group.normals[at]) : -1;
          JoinSlot& slot = fSlots[size_t(p)];
          if (slot.stamp != fStamp) {
            slot = {fStamp, t, n, s, mine};
            share.fresh.push_back(&slot.vertex);
          } else if (!(slot.texCoord == t && slot.normal == n && slot.smoothing == s)) {
            auto [found, added] = share.extra.try_emplace(JoinKey{p, t, n, s}, mine);
            if (added)
              share.fresh.push_back(&found->second);
            id = found->second;
            continue;
          }
          // The slot holds a finished number if an earlier chunk made the vertex, or the negative
          // name of an earlier corner of this chunk.
          id = slot.vertex;
        }
        c += count;
      }
    });
    // Runs on one thread, so vertices are numbered in corner order whatever the number of threads,
    // and materials are looked up without sharing.
    for (uint32 f = first; f < last; f++) {
      while (run < group.runs.size() && group.runs[run].face == f) {
        material = group.runs[run].material;
        smoothing = group.runs[run].smoothing;
        run++;
      }
      uint32 count = group.faces[f] & ~kDropped;
      const int32* positions = group.positions.data() + corner;
      if (!(group.faces[f] & kDropped)) {
        pMaterial* m = FaceMaterial(material, positions, count);
        fCorners.resize(count);
        for (uint32 k = 0; k < count; k++) {
          size_t local = corner + k - start;
          int32 id = ids[local];
          if (id == -1 - int32(local)) {
            int32 t = textured ? SameAs(fSameTexCoord, group.texCoords[corner + k]) : -1;
            id = AddVertex(SameAs(fSamePosition, positions[k]), t);
          } else if (id < 0) {
            // The corner named comes earlier in the chunk, since its thread went through the
            // corners in order, so its id is already final. An id of -6 reads ids[5].
            id = ids[size_t(-1 - id)];
          }
          fCorners[k] = ids[local] = id;
        }
        AddFace(object, m, fCorners.data(), count);
      }
      corner += count;
    }
    // Chunk places mean nothing once ids is refilled, so slots and table entries made in this
    // chunk get their final numbers before the next begins. Each thread touches only its own
    // share's entries.
    QEVrunJobs(threads, [&](int32 k) {
      Share& share = shares[size_t(k)];
      for (int32* vertex : share.fresh)
        *vertex = ids[size_t(-1 - *vertex)];
      share.fresh.clear();
    });
    first = last;
  }
}

// The first vertex of a position sits in its slot; corners that differ from
// it in texture coordinate, normal or smoothing group find theirs in a table.
int32 ParserObj::Join(int32 position, int32 texCoord, int32 normal, int32 smoothing)
{
  int32 p = SameAs(fSamePosition, position);
  int32 t = SameAs(fSameTexCoord, texCoord);
  // A flat corner is never recorded in the slot or the table, so no later corner can join it.
  if (smoothing == kFlat)
    return AddVertex(p, t);
  int32 n = SameAs(fSameNormal, normal);
  JoinSlot& slot = fSlots[size_t(p)];
  if (slot.stamp != fStamp) {
    slot = {fStamp, t, n, smoothing, AddVertex(p, t)};
    return slot.vertex;
  }
  if (slot.texCoord == t && slot.normal == n && slot.smoothing == smoothing)
    return slot.vertex;
  // The 0 only holds the place until AddVertex gives the number; an existing entry keeps its own.
  auto [at, added] = fExtraVertices.try_emplace(JoinKey{p, t, n, smoothing}, 0);
  if (added)
    at->second = AddVertex(p, t);
  return at->second;
}

int32 ParserObj::AddVertex(int32 position, int32 texCoord)
{
  fVertexPositions.push_back(position);
  fVertexTexCoords.push_back(texCoord);
  return int32(fVertexPositions.size() - 1);
}

// Lines and points index the object's line points, one per vertex they use.
void ParserObj::BuildPolylines(Group& group, pObject* object)
{
  if (group.polylines.empty())
    return;
  // Maps a position's number in the file to its place in this object's linePoints, a numbering
  // apart from that of the face vertices.
  std::unordered_map<int32, int32> points;
  int32 count = fPositions.CountItems();
  object->linePoints.SetAlloc(16, 0);
  object->dots.SetAlloc(16, 0);
  object->lines.SetAlloc(16, 0);
  for (const Polyline& polyline : group.polylines) {
    const int32* v = group.polylineVertices.data() + polyline.first;
    bool inside = true;
    for (uint32 i = 0; i < polyline.count && inside; i++) {
      if (v[i] < count)
        continue;
      TraceLine(polyline.line) << (polyline.points ? "points" : "line") << " dropped: vertex "
                               << long(v[i] + 1) << " is not in 1.." << long(count) << QEVbufferEol;
      // One bad vertex drops the whole statement, before anything of it has been added to the
      // object.
      inside = false;
    }
    if (!inside)
      continue;
    int32 previous = -1;
    for (uint32 i = 0; i < polyline.count; i++) {
      // The count before the insertion is the place the new point will take. A line through
      // vertices 4, 7, 4 adds two points and the segments 0-1 and 1-0.
      auto [at, added] = points.try_emplace(v[i], object->linePoints.CountItems());
      if (added)
        object->linePoints.AddItem(fPositions[v[i]]);
      if (polyline.points)
        object->dots.AddItem(at->second);
      else if (previous >= 0)
        object->lines.AddItem(pSegment(previous, at->second));
      previous = at->second;
    }
  }
}
