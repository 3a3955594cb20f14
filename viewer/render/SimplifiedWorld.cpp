/*
 * Keeps a lighter copy of a big world in buffers of its own and draws it through the drawing code
 * of the whole objects. Show picks the scene, Prepare drops a copy that no longer fits and uploads
 * a finished one, and Start sets a builder going when the world is over the budget. The state
 * moves from kNone to kBuilding and on to kReady or kRefused. DrawFaces then draws what Upload
 * laid out, object by object.
 */
#define GL_GLEXT_PROTOTYPES
#include "viewer/render/SimplifiedWorld.h"

#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pScene.h"
#include "viewer/render/SimplifiedMeshBuilder.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {

const void* byte_offset(size_t bytes)
{
  // While a buffer is bound, OpenGL reads its pointer arguments as offsets into that buffer.
  return reinterpret_cast<const void*>(uintptr_t(bytes));
}

bool transparent(const pMaterial* m)
{
  return m != nullptr && m->opacity < 1.0f;
}

// Triangles the faces are drawn as.
int64 count_triangles(const pScene& scene)
{
  int64 triangles = 0;
  for (int32 i = 0; i < scene.objects.CountItems(); i++) {
    const pObject* o = scene.objects[i];
    // A face of n corners is drawn as n - 2 triangles, so 5 corners count 3; one with fewer than
    // three counts none.
    for (int32 f = 0; o != nullptr && f < o->CountFaces(); f++)
      triangles += std::max(0, o->faces[f]->CountVertices() - 2);
  }
  return triangles;
}

}  // namespace

SimplifiedWorld::SimplifiedWorld() = default;

SimplifiedWorld::~SimplifiedWorld()
{
  Release();
}

void SimplifiedWorld::Show(const pScene* scene)
{
  // The same scene keeps its copy, or its refusal.
  if (scene == fScene)
    return;
  Release();
  fScene = scene;
  fState = State::kNone;
  fWorldTriangles = -1;
  // No scene has this count, so the next Prepare counts the triangles.
  fCountedObjects = -1;
}

void SimplifiedWorld::Release()
{
  Cancel();
  DropBuffers();
}

// The thread stops at its next look; it is waited for here.
void SimplifiedWorld::Cancel()
{
  if (fBuilder != nullptr)
    fBuilder->Cancel();
  fBuilder.reset();
}

void SimplifiedWorld::DropBuffers()
{
  for (Object& o : fObjects) {
    // The opaque and transparent passes hold the same index buffer name as the whole, so it is
    // deleted through the whole alone.
    uint32 buffers[2] = {o.passes[int(FacePass::kAll)].indexBuffer, o.pointBuffer};
    for (uint32 buffer : buffers) {
      if (buffer != 0)
        glDeleteBuffers(1, &buffer);
    }
  }
  fObjects.clear();
  fBytes = 0;
  fTriangles = 0;
}

bool SimplifiedWorld::Matches(const pScene& scene) const
{
  if (fObjects.size() != size_t(scene.objects.CountItems()))
    return false;
  for (size_t i = 0; i < fObjects.size(); i++) {
    const pObject* o = scene.objects[int32(i)];
    if (fObjects[i].vertexCount != (o != nullptr ? o->CountVertices() : 0)
        || fObjects[i].faceCount != (o != nullptr ? o->CountFaces() : 0))
      return false;
  }
  return true;
}

// Needs the scene locked, for Matches, and the GL context current, for the buffers. A finished
// copy is collected even when it is not wanted at the moment.
bool SimplifiedWorld::Prepare(pScene& scene, bool wanted)
{
  if (&scene != fScene)
    Show(&scene);
  // Counting visits every face, so it is done again only when the number of objects changes.
  if (fCountedObjects != scene.objects.CountItems()) {
    fWorldTriangles = count_triangles(scene);
    fCountedObjects = scene.objects.CountItems();
  }
  if (fState == State::kReady && !Matches(scene)) {
    DropBuffers();
    fState = State::kNone;
  }
  if (fState == State::kBuilding && fBuilder->Finished()) {
    SimplifyResult result = fBuilder->Result();
    std::unique_ptr<SimplifiedMesh> mesh = fBuilder->Take();
    fBuilder.reset();
    // A cancelled or changed reading, or a copy the scene no longer matches, ends in kNone, from
    // which Start may try again. kTooLarge ends in kRefused, which Start passes over.
    fState = State::kNone;
    if (result == SimplifyResult::kTooLarge) {
      fState = State::kRefused;
    } else if (mesh != nullptr && mesh->Matches(scene)) {
      Upload(scene, *mesh);
      fState = State::kReady;
    }
  }
  return wanted && fState == State::kReady;
}

void SimplifiedWorld::Start(pScene& scene, bool wanted)
{
  if (&scene != fScene || fState != State::kNone || !wanted || fWorldTriangles <= fBudget)
    return;
  fBuilder = std::make_unique<SimplifiedMeshBuilder>(&scene, fSettings);
  fState = State::kBuilding;
}

// The passes of an object share one index buffer: the opaque and the
// transparent passes take their runs of the whole.
void SimplifiedWorld::Upload(pScene& scene, SimplifiedMesh& mesh)
{
  fObjects.resize(mesh.objects.size());
  for (size_t i = 0; i < mesh.objects.size(); i++) {
    SimplifiedMesh::Object& source = mesh.objects[i];
    const pObject& object = *scene.objects[int32(i)];
    Object& o = fObjects[i];
    o.vertexCount = source.vertexCount;
    o.faceCount = source.faceCount;
    if (source.indices.empty())
      continue;
    ObjectGeometry::Pass& all = o.passes[int(FacePass::kAll)];
    int32 first = 0;
    for (const SimplifiedMesh::Run& run : source.runs) {
      // Runs follow each other in the index list: counts of 300 and 150 give firsts of 0 and 300.
      all.runs.push_back({run.material, GL_TRIANGLES, first, run.count});
      first += run.count;
      (transparent(run.material) ? o.transparent : o.opaque) = true;
    }
    // Chunks are cut from the object's indices, while the buffer gets the local ones. Both lists
    // have the same order, so a run covers the same triangles in either.
    ObjectGeometry::CutIntoChunks(object, source.indices, &all);
    all.built = true;
    all.indexCount = int32(source.indices.size());
    std::vector<uint32> local;
    fBytes += UploadPoints(object, source.indices, &o, &local);
    glGenBuffers(1, &all.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, all.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, local.size() * sizeof(uint32), local.data(),
                 GL_STATIC_DRAW);
    o.objectIndices = std::move(source.indices);
    for (FacePass pass : {FacePass::kOpaque, FacePass::kTransparent}) {
      // An object with one kind of material needs no split; DrawFaces then uses the whole pass for
      // it.
      if (!(o.opaque && o.transparent))
        break;
      ObjectGeometry::Pass& part = o.passes[int(pass)];
      // Takes over the buffer and chunks of the whole before any cones are built, so each pass
      // builds its own when first culled.
      part = all;
      part.runs.clear();
      for (const ObjectGeometry::Run& run : all.runs) {
        if (transparent(run.material) == (pass == FacePass::kTransparent))
          part.runs.push_back(run);
      }
    }
    for (const ObjectGeometry::Pass& pass : o.passes)
      fBytes += pass.chunks.capacity() * sizeof(ObjectGeometry::Chunk)
                + pass.runs.capacity() * sizeof(ObjectGeometry::Run);
    // The indices twice: in the buffer and as the object's.
    fBytes += 2 * o.objectIndices.size() * sizeof(uint32);
    fTriangles += int64(o.objectIndices.size() / 3);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The points the copy uses, in the order it first uses them, laid out as
// the whole object's: position, normal, and texture coordinates when it has
// them. `local` takes the indices into them.
size_t SimplifiedWorld::UploadPoints(const pObject& object, const std::vector<uint32>& indices,
                                     Object* o, std::vector<uint32>* local)
{
  int32 vertexCount = object.CountVertices();
  // Texture coordinates are used when there is one for each vertex; a point is then 8 floats long,
  // otherwise 6.
  bool textured = object.texPoints.CountItems() == vertexCount;
  o->pointFloats = textured ? 8 : 6;
  int32 normals = object.normals != nullptr ? object.normals->CountItems() : 0;
  std::unordered_map<uint32, uint32> placed;
  std::vector<float> points;
  local->resize(indices.size());
  for (size_t i = 0; i < indices.size(); i++) {
    uint32 v = indices[i];
    // A vertex new to the map takes the next free number: indices 9, 4, 9 become 0, 1, 0, and the
    // points of 9 and 4 are uploaded in that order.
    auto [at, added] = placed.try_emplace(v, uint32(placed.size()));
    (*local)[i] = at->second;
    if (!added)
      continue;
    const pPoint3& p = (*object.vertices)[int32(v)];
    points.insert(points.end(), {p.x, p.y, p.z});
    // Zeros fill the place of a missing normal, as the stride is the same for every point.
    if (int32(v) < normals) {
      const pVector3& n = (*object.normals)[int32(v)];
      points.insert(points.end(), {n.x, n.y, n.z});
    } else {
      points.insert(points.end(), {0.0f, 0.0f, 0.0f});
    }
    if (textured)
      points.insert(points.end(), {object.texPoints[int32(v)].s, object.texPoints[int32(v)].t});
  }
  glGenBuffers(1, &o->pointBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, o->pointBuffer);
  glBufferData(GL_ARRAY_BUFFER, points.size() * sizeof(float), points.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return points.size() * sizeof(float);
}

// The object's own cones are made from the indices in the bound buffer and
// the object's vertices: they are given the object's indices for it.
void SimplifiedWorld::BuildCones(ObjectGeometry& geometry, const pObject& object, Object& o,
                                 ObjectGeometry::Pass* pass)
{
  // The copy's own buffer cannot serve here, since its indices number the uploaded points.
  // Deleting the bound buffer also unbinds it; DrawFaces binds the pass's buffer before drawing.
  uint32 buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, o.objectIndices.size() * sizeof(uint32),
               o.objectIndices.data(), GL_STREAM_DRAW);
  geometry.BuildCones(object, pass);
  glDeleteBuffers(1, &buffer);
}

void SimplifiedWorld::DrawFaces(ObjectGeometry& geometry, const pObject& object, int32 index,
                                FacePass pass, const Frustum& view, const FaceStyle& style)
{
  if (size_t(index) >= fObjects.size() || !geometry.Drawable())
    return;
  Object& o = fObjects[size_t(index)];
  if ((pass == FacePass::kOpaque && !o.opaque)
      || (pass == FacePass::kTransparent && !o.transparent))
    return;
  if (!(o.opaque && o.transparent))
    pass = FacePass::kAll;
  ObjectGeometry::Pass& faces = o.passes[int(pass)];
  // The copy must have the point layout of the whole object, whose code draws it.
  if (faces.indexBuffer == 0 || o.pointFloats != geometry.fPointFloats)
    return;
  ObjectGeometry::Culling culling = ObjectGeometry::CurrentCulling();
  // Cones are used for culling, so they wait for the first pass that culls.
  if ((culling.counterClockwise || culling.clockwise) && !faces.conesBuilt)
    BuildCones(geometry, object, o, &faces);
  // As the whole object's arrays are bound, from the copy's points.
  const GLsizei stride = o.pointFloats * sizeof(float);
  glBindBuffer(GL_ARRAY_BUFFER, o.pointBuffer);
  glVertexPointer(3, GL_FLOAT, stride, byte_offset(0));
  glNormalPointer(GL_FLOAT, stride, byte_offset(3 * sizeof(float)));
  // Switched both ways, because the array's state lasts from one object to the next.
  if (o.pointFloats > 6) {
    glTexCoordPointer(2, GL_FLOAT, stride, byte_offset(6 * sizeof(float)));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, faces.indexBuffer);
  geometry.DrawRuns(faces, &view, culling, style);
}
