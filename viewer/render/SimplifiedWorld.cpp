#define GL_GLEXT_PROTOTYPES
#include "viewer/render/SimplifiedWorld.h"

#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pScene.h"
#include "viewer/render/SimplifiedMeshBuilder.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace {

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
  if (scene == fScene)
    return;
  Release();
  fScene = scene;
  fState = State::kNone;
  fWorldTriangles = -1;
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
    uint32 buffer = o.passes[int(FacePass::kAll)].indexBuffer;
    if (buffer != 0)
      glDeleteBuffers(1, &buffer);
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

bool SimplifiedWorld::Prepare(pScene& scene, bool wanted)
{
  if (&scene != fScene)
    Show(&scene);
  if (fCountedObjects != scene.objects.CountItems()) {
    fWorldTriangles = count_triangles(scene);
    fCountedObjects = scene.objects.CountItems();
  }
  if (fState == State::kReady && !Matches(scene)) {
    DropBuffers();
    fState = State::kNone;
  }
  if (fState == State::kNone && wanted && fWorldTriangles > fBudget) {
    fBuilder = std::make_unique<SimplifiedMeshBuilder>(&scene, fSettings);
    fState = State::kBuilding;
  }
  if (fState == State::kBuilding && fBuilder->Finished()) {
    SimplifyResult result = fBuilder->Result();
    std::unique_ptr<SimplifiedMesh> mesh = fBuilder->Take();
    fBuilder.reset();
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

// The passes of an object share one index buffer: the opaque and the
// transparent passes take their runs of the whole.
void SimplifiedWorld::Upload(pScene& scene, const SimplifiedMesh& mesh)
{
  fObjects.resize(mesh.objects.size());
  for (size_t i = 0; i < mesh.objects.size(); i++) {
    const SimplifiedMesh::Object& source = mesh.objects[i];
    Object& o = fObjects[i];
    o.vertexCount = source.vertexCount;
    o.faceCount = source.faceCount;
    if (source.indices.empty())
      continue;
    ObjectGeometry::Pass& all = o.passes[int(FacePass::kAll)];
    int32 first = 0;
    for (const SimplifiedMesh::Run& run : source.runs) {
      all.runs.push_back({run.material, GL_TRIANGLES, first, run.count});
      first += run.count;
      (transparent(run.material) ? o.transparent : o.opaque) = true;
    }
    ObjectGeometry::CutIntoChunks(*scene.objects[int32(i)], source.indices, &all);
    all.built = true;
    all.indexCount = int32(source.indices.size());
    glGenBuffers(1, &all.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, all.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, source.indices.size() * sizeof(uint32),
                 source.indices.data(), GL_STATIC_DRAW);
    for (FacePass pass : {FacePass::kOpaque, FacePass::kTransparent}) {
      if (!(o.opaque && o.transparent))
        break;
      ObjectGeometry::Pass& part = o.passes[int(pass)];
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
    fBytes += source.indices.size() * sizeof(uint32);
    fTriangles += int64(source.indices.size() / 3);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void SimplifiedWorld::DrawFaces(ObjectGeometry& geometry, const pObject& object, int32 index,
                                FacePass pass, const Frustum& view, const FaceStyle& style)
{
  if (size_t(index) >= fObjects.size() || geometry.fPointBuffer == 0 || !geometry.Drawable())
    return;
  Object& o = fObjects[size_t(index)];
  if ((pass == FacePass::kOpaque && !o.opaque)
      || (pass == FacePass::kTransparent && !o.transparent))
    return;
  if (!(o.opaque && o.transparent))
    pass = FacePass::kAll;
  ObjectGeometry::Pass& faces = o.passes[int(pass)];
  if (faces.indexBuffer == 0)
    return;
  geometry.BindArrays();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, faces.indexBuffer);
  ObjectGeometry::Culling culling = ObjectGeometry::CurrentCulling();
  if ((culling.counterClockwise || culling.clockwise) && !faces.conesBuilt)
    geometry.BuildCones(object, &faces);
  geometry.DrawRuns(faces, &view, culling, style);
}
