#pragma once

#include "viewer/render/ObjectGeometry.h"
#include "viewer/render/SimplifiedMesh.h"

#include <memory>
#include <vector>

class Frustum;
class SimplifiedMeshBuilder;
class pObject;
class pScene;

// The lighter copy of the world on display that the view draws while it
// moves: made in the background once the world has been drawn whole (so
// that its working memory comes after the whole world's), when it has
// more than kBudget triangles, and uploaded by the first pass after it is
// ready, with the points it uses in a small buffer of its own (fetched from
// the whole object's, they would miss the cache at nearly every corner). A
// world changed since (a merge) gets a new copy. Every call but
// Show needs the GL context and the scene locked; Show and Release need the
// GL context.
class SimplifiedWorld {
public:
  // Worlds up to this many triangles are always drawn whole.
  static constexpr int64 kBudget = 500000;

  enum class State { kNone, kBuilding, kReady, kRefused };

  SimplifiedWorld();
  ~SimplifiedWorld();

  SimplifiedWorld(const SimplifiedWorld&) = delete;
  SimplifiedWorld& operator=(const SimplifiedWorld&) = delete;

  // The world shown from now on, or none: the copy of the previous one and
  // its build go (the build stops reading the scene before this returns).
  void Show(const pScene* scene);
  // Drops the buffers and cancels the build.
  void Release();
  // Before a pass draws: uploads a copy that is ready. Whether the pass may
  // draw the copy.
  bool Prepare(pScene& scene, bool wanted);
  // After a pass: starts the copy of a big world when `wanted`.
  void Start(pScene& scene, bool wanted);
  // The faces of the scene's object `index` in the pass, from the copy.
  void DrawFaces(ObjectGeometry& geometry, const pObject& object, int32 index, FacePass pass,
                 const Frustum& view, const FaceStyle& style);

  State GetState() const { return fState; }
  // The memory the copy holds once uploaded: its indices (which software
  // OpenGL keeps in the process) and its chunk records.
  size_t Bytes() const { return fBytes; }
  int64 Triangles() const { return fTriangles; }
  int64 WorldTriangles() const { return fWorldTriangles; }
  // For tests: smaller worlds and copies.
  void SetBudget(int64 budget) { fBudget = budget; }
  void SetSettings(const SimplifySettings& settings) { fSettings = settings; }

private:
  struct Object {
    int32 vertexCount = 0;
    int32 faceCount = 0;
    bool opaque = false;
    bool transparent = false;
    ObjectGeometry::Pass passes[3];
    uint32 pointBuffer = 0;
    int32 pointFloats = 6;
    // The indices into the object's own vertices, for the cones of normals
    // that culling asks for later.
    std::vector<uint32> objectIndices;
  };

  void Upload(pScene& scene, SimplifiedMesh& mesh);
  // The bytes the points take.
  static size_t UploadPoints(const pObject& object, const std::vector<uint32>& indices, Object* o,
                             std::vector<uint32>* local);
  static void BuildCones(ObjectGeometry& geometry, const pObject& object, Object& o,
                         ObjectGeometry::Pass* pass);
  bool Matches(const pScene& scene) const;
  void DropBuffers();
  void Cancel();

  const pScene* fScene = nullptr;
  State fState = State::kNone;
  int64 fBudget = kBudget;
  SimplifySettings fSettings;
  std::unique_ptr<SimplifiedMeshBuilder> fBuilder;
  std::vector<Object> fObjects;
  // The scene's triangles, counted once per state of its object list.
  int64 fWorldTriangles = -1;
  int32 fCountedObjects = -1;
  size_t fBytes = 0;
  int64 fTriangles = 0;
};
