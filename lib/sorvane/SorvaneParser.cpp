/*
 * Builds a scene for a reader: items are appended to the scene as they are created, while faces
 * may wait in a queue until their corners are joined into shared vertices. With one thread, queued
 * faces go through the vertex index in small groups; with more, large batches pass to JoinShared
 * on a background thread while the next batch fills. One batch runs at a time, and WaitForJoin
 * hands back its failure.
 */
#include "lib/sorvane/SorvaneParser.h"

#include "lib/sorvane/SorvaneSamePlaces.h"
#include "lib/sorvane/SorvaneVertexIndex.h"
#include "lib/sorvane/pDirectionalLight.h"
#include "lib/sorvane/pSpotlight.h"

#include <algorithm>
#include <cmath>

SorvaneParser::SorvaneParser() : scene(nullptr), fVertexIndexes(new SorvaneVertexIndexes) {}

SorvaneParser::~SorvaneParser()
{
  Reset();
}

void SorvaneParser::Reset()
{
  // A failed load's batch goes with its scene.
  if (fJoiner.joinable())
    fJoiner.join();
  // Dropped, not rethrown: the batch it belongs to is discarded, and the destructor also comes
  // through here.
  fJoinFailure = nullptr;
  fJoining.clear();
  fJoiningCorners.clear();
  delete scene;
  scene = nullptr;
  // The lookups are keyed by list address, and a later list may get the address of a deleted one,
  // so they must not outlive the scene.
  fVertexIndexes->clear();
  fLastPoints = nullptr;
  fLastIndex = nullptr;
  fNextMeasure = 0;
  fMeasured = fCharged = fChargedTotal = 0;
  fQueued.clear();
  fQueuedCorners.clear();
  fJoinThreads = 1;
  fJoinedCorners = fJoinedVertices = 0;
  fSharedJoins.clear();
}

pObject* SorvaneParser::NewObject(const char* name)
{
  pObject* o = new pObject(name);
  scene->objects.AddItem(o);
  return o;
}

pObject* SorvaneParser::NewObject(const char* name, long vertexInitial, long vertexStep,
                                  long faceInitial, long faceStep)
{
  pObject* o = new pObject(name, vertexInitial, vertexStep, faceInitial, faceStep);
  scene->objects.AddItem(o);
  return o;
}

pObject* SorvaneParser::NewObject(const char* name, pPointsArray* vertices, pVectorsArray* normals)
{
  pObject* o = new pObject(name, vertices, normals);
  scene->objects.AddItem(o);
  return o;
}

SorvaneVertexIndex& SorvaneParser::IndexOf(const pPointsArray* points)
{
  // Readers add the vertices of one list in long runs: the list's index is
  // remembered, so the map is looked up when the list changes, not per vertex.
  if (points != fLastPoints) {
    fLastIndex = &(*fVertexIndexes)[points];
    fLastPoints = points;
  }
  return *fLastIndex;
}

long SorvaneParser::NewVertex(pObject* obj, const pPoint3& p)
{
  // Corners queued earlier are joined first, so vertices keep the order of the calls; a running
  // batch may also be changing this very list.
  if (!fQueued.empty() || fJoiner.joinable())
    JoinFaces();
  return IndexOf(obj->vertices).FindOrAdd(*obj->vertices, p);
}

void SorvaneParser::AddJoinedFace(pObject* obj, pMaterial* m, const pPoint3* corners, int32 n)
{
  if (fJoinThreads > 1) {
    fQueuedCorners.insert(fQueuedCorners.end(), corners, corners + n);
    fQueued.push_back(QueuedFace{obj, m, n});
    // Counted in corners and tested after a whole face: 524288 corners, such as 131072 quads,
    // start a batch.
    if (fQueuedCorners.size() >= kSharedBatch) {
      // Must come before the swaps, as the running thread reads fJoining. A finished batch left
      // both vectors empty, so the swaps also give the queue empty vectors to fill.
      WaitForJoin();
      fJoining.swap(fQueued);
      fJoiningCorners.swap(fQueuedCorners);
      fJoiner = std::thread([this] {
        try {
          JoinShared(fJoining, fJoiningCorners);
        } catch (...) {
          // An exception leaving the thread's function would end the process, so it is kept for
          // WaitForJoin to rethrow on the reader's thread.
          fJoinFailure = std::current_exception();
        }
      });
    }
    return;
  }
  const SorvaneVertexIndex& index = IndexOf(obj->vertices);
  for (int32 i = 0; i < n; i++) {
    index.Prefetch(corners[i]);
    fQueuedCorners.push_back(corners[i]);
  }
  fQueued.push_back(QueuedFace{obj, m, n});
  if (fQueued.size() == kQueuedFaces)
    JoinFaces();
}

void SorvaneParser::JoinOnThreads(int32 threads)
{
  JoinFaces();
  fJoinThreads = std::max(threads, 1);
}

void SorvaneParser::JoinFaces()
{
  if (fJoinThreads > 1) {
    WaitForJoin();
    // The rest joins on the calling thread, after the earlier batch, which keeps face order and
    // leaves fJoined to one user at a time.
    JoinShared(fQueued, fQueuedCorners);
    return;
  }
  // One pointer runs through the corners of all queued faces: a triangle then a quad take entries
  // 0-2 and 3-6.
  const pPoint3* corner = fQueuedCorners.data();
  for (const QueuedFace& f : fQueued) {
    pPointsArray& points = *f.object->vertices;
    SorvaneVertexIndex& index = IndexOf(&points);
    fJoined.resize(size_t(f.corners));
    for (int32 i = 0; i < f.corners; i++)
      fJoined[size_t(i)] = index.FindOrAdd(points, *corner++);
    f.object->faces.AddItem(pFace(f.material, f.corners, fJoined.data()));
  }
  fQueued.clear();
  fQueuedCorners.clear();
}

void SorvaneParser::WaitForJoin()
{
  if (fJoiner.joinable())
    fJoiner.join();
  if (fJoinFailure) {
    std::exception_ptr failure = fJoinFailure;
    // Cleared first, so that a later wait does not report the same failure again.
    fJoinFailure = nullptr;
    std::rethrow_exception(failure);
  }
}

// Each run of faces of one object is joined as one batch.
void SorvaneParser::JoinShared(std::vector<QueuedFace>& faces, std::vector<pPoint3>& queued)
{
  const pPoint3* corners = queued.data();
  for (size_t f = 0; f < faces.size();) {
    pObject* object = faces[f].object;
    size_t last = f;
    size_t count = 0;
    // Faces for objects A, A, B, A make three runs; the last one reuses A's join from
    // fSharedJoins.
    while (last < faces.size() && faces[last].object == object)
      count += size_t(faces[last++].corners);
    std::unique_ptr<SorvaneSharedJoin>& join = fSharedJoins[object->vertices];
    if (!join)
      join = std::make_unique<SorvaneSharedJoin>(fJoinThreads);
    fJoined.resize(count);
    int32 before = object->vertices->CountItems();
    join->Join(*object->vertices, corners, int32(count), fJoined.data());
    fJoinedCorners += count;
    // The growth of the list is the number of new vertices: 1000 corners that add 200 give the
    // ratio QueuedBytes uses for faces still waiting.
    fJoinedVertices += uint64(object->vertices->CountItems() - before);
    const int32* joined = fJoined.data();
    for (; f < last; f++) {
      object->faces.AddItem(pFace(faces[f].material, faces[f].corners, joined));
      joined += faces[f].corners;
    }
    corners += count;
  }
  faces.clear();
  queued.clear();
}

pMaterial* SorvaneParser::NewMaterial(const char* name)
{
  pMaterial* m = new pMaterial(name);
  scene->materials.AddItem(m);
  return m;
}

pMaterial* SorvaneParser::NewMaterial(const char* name, const pSpectra& c)
{
  pMaterial* m = NewMaterial(name);
  m->diffuse = c;
  return m;
}

pMaterial* SorvaneParser::NewMaterial(const char* name, float opacity, const pSpectra& emission,
                                      float shininess)
{
  pMaterial* m = new pMaterial(name, opacity, emission, shininess);
  scene->materials.AddItem(m);
  return m;
}

pDirectionalLight* SorvaneParser::NewDirectionalLight(const char* name, const pVector3& direction)
{
  pDirectionalLight* l = new pDirectionalLight(name, direction);
  scene->lights.AddItem(l);
  return l;
}

pPositionalLight* SorvaneParser::NewPositionalLight(const char* name, const pPoint3& position)
{
  pPositionalLight* l = new pPositionalLight(name, position);
  scene->lights.AddItem(l);
  return l;
}

pSpotlight* SorvaneParser::NewSpotlight(const char* name, const pPoint3& position,
                                        const pVector3& direction, float exponent, float cutoff)
{
  pSpotlight* l = new pSpotlight(name, position, direction, exponent, cutoff);
  scene->lights.AddItem(l);
  return l;
}
