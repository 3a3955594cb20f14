#pragma once

#include "lib/sorvane/pScene.h"
#include "platform/support/SupportDefs.h"

#include <exception>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

class QEVtextBufferedOutput;
class pColor4;
class pCone;
class pDirectionalLight;
class pPositionalLight;
class pSpectra4;
class pSpotlight;
class pTorus;
class SorvaneSharedJoin;
class SorvaneVertexIndex;
class SorvaneVertexIndexes;

// Bits of the flags word of the scene and object trace writers.
enum : uint32 {
  SORVANE_TRACE_VIEW = 1,
  SORVANE_TRACE_SCENE_BOUNDS = 2,
  SORVANE_TRACE_LIGHTS = 4,
  SORVANE_TRACE_MATERIALS = 8,
  SORVANE_TRACE_OBJECT_BOUNDS = 32,
  SORVANE_TRACE_OBJECT_MATRIX = 64,
  SORVANE_TRACE_DOTS = 128,
  SORVANE_TRACE_LINES = 256,
  SORVANE_TRACE_VERTICES = 512,
  SORVANE_TRACE_FACES = 1024,
  // Any of these gives every object a block of its own.
  SORVANE_TRACE_OBJECTS = 8160,
};

// The second base of every reader's parser: it holds the scene under
// construction and builds objects, vertices, materials and lights into it.
// The reader creates the scene (new pScene) and stores it in `scene` before
// calling any builder, and sets the field to null when it hands it over.
class SorvaneParser {
public:
  SorvaneParser();
  virtual ~SorvaneParser();

  SorvaneParser(const SorvaneParser&) = delete;
  SorvaneParser& operator=(const SorvaneParser&) = delete;

  // The scene trace. The scene, object, light and material writers write
  // nothing to a silent or discarding stream; the others always write.
  static void Output(QEVtextBufferedOutput& out, const pScene* scene, uint32 flags);
  static void Output(QEVtextBufferedOutput& out, const pObject* object, uint32 flags);
  static void Output(QEVtextBufferedOutput& out, const pLight* light);
  static void Output(QEVtextBufferedOutput& out, const pMaterial* material);
  static void Output(QEVtextBufferedOutput& out, const pFace* face);
  static void Output(QEVtextBufferedOutput& out, const pMatrix4& m);
  static void Output(QEVtextBufferedOutput& out, const pBox& b);
  static void Output(QEVtextBufferedOutput& out, const pSphere& s);
  static void Output(QEVtextBufferedOutput& out, const pPoint3& p);
  static void Output(QEVtextBufferedOutput& out, const pVector3& v);
  static void Output(QEVtextBufferedOutput& out, const pTexPoint& t);
  static void Output(QEVtextBufferedOutput& out, const pSpectra& c);
  static void Output(QEVtextBufferedOutput& out, const pSpectra4& c);
  static void Output(QEVtextBufferedOutput& out, const pColor& c);
  static void Output(QEVtextBufferedOutput& out, const pColor4& c);

  // The memory one load may take, in bytes: VELURN_LOAD_LIMIT_MB megabytes
  // when that is set, else the host's default, else a quarter of the
  // machine's memory.
  static uint64 LoadLimit();
  // A host's own default (a thumbnail deserves less than a viewer); 0 goes
  // back to a quarter of memory.
  static void SetDefaultLoadLimit(uint64 bytes);

protected:
  // Deletes the scene under construction, if any.
  void Reset();

  // Called as the input is read (at the framework's check marks): raises
  // the framework's out-of-memory error once the scene under construction
  // takes more than LoadLimit(). It measures the scene again each time the
  // input has grown by a sixteenth, so the cost stays small.
  void ChargeScene(uint64 position);
  // Geometry a reader is about to build from a few bytes (a tessellated
  // sphere, a block inserted many times): counted against the limit before
  // it is allocated, raising the same error.
  void ChargeGeometry(uint64 vertices, uint64 faces);

  // Each creates the item, appends it to the scene, which owns it, and
  // returns it; names are copied.
  pObject* NewObject(const char* name);
  pObject* NewObject(const char* name, long vertexInitial, long vertexStep, long faceInitial,
                     long faceStep);
  pObject* NewObject(const char* name, pPointsArray* vertices, pVectorsArray* normals);
  // The lowest index of a vertex of obj exactly equal to p, appending p when
  // there is none. The vertex list may also be filled or replaced directly;
  // code that edits vertices in place calls its Touch().
  long NewVertex(pObject* obj, const pPoint3& p);
  // A face of n corners for obj, each corner joined as NewVertex joins it.
  // The joins wait until a few faces are queued, so that their lookups in a
  // vertex table larger than the cache overlap; faces keep their order.
  // JoinFaces() finishes the queue; NewVertex and FinishScene call it, and a
  // reader that reads an object's lists itself calls it first.
  void AddJoinedFace(pObject* obj, pMaterial* m, const pPoint3* corners, int32 n);
  void JoinFaces();
  // Large loads: the queued faces are joined in large batches on this many
  // threads (SorvaneSharedJoin), with the same vertices and faces, each
  // batch beside the reading of the next; back to one at the next reset.
  // Until JoinFaces, the objects given to AddJoinedFace are the join's.
  void JoinOnThreads(int32 threads);
  // After the last face of such a load: all faces joined, the scene is
  // measured against the limit once more, as checks during the read saw
  // some of them still queued.
  void ChargeJoinedScene();
  pMaterial* NewMaterial(const char* name);
  // Defaults, with diffuse colour c.
  pMaterial* NewMaterial(const char* name, const pSpectra& c);
  pMaterial* NewMaterial(const char* name, float opacity, const pSpectra& emission,
                         float shininess);
  pDirectionalLight* NewDirectionalLight(const char* name, const pVector3& direction);
  pPositionalLight* NewPositionalLight(const char* name, const pPoint3& position);
  pSpotlight* NewSpotlight(const char* name, const pPoint3& position, const pVector3& direction,
                           float exponent, float cutoff);

  // Lathe builders: one new object "spin <n>" (n the scene's object count
  // before the call) owning its vertices, every face with material m.
  // An open profile whose first and last points lie on the axis.
  pObject* BuildSpinObject(const pPointsArray* profile, pMaterial* m, const pPoint3& origin,
                           const pVector3& axis, long steps);
  // A closed profile; the seam is not welded.
  pObject* BuildSpinObject2(const pPointsArray* profile, pMaterial* m, const pPoint3& origin,
                            const pVector3& axis, long steps);
  pObject* BuildSphere(const pSphere& sphere, pMaterial* m, long segments, long steps);
  pObject* BuildCone(const pCone& cone, pMaterial* m, long steps);
  pObject* BuildTorus(const pTorus& torus, pMaterial* m, long segments, long steps);

  pScene* scene;

private:
  pObject* NewSpinObject();
  SorvaneVertexIndex& IndexOf(const pPointsArray* points);

  struct QueuedFace {
    pObject* object;
    pMaterial* material;
    int32 corners;
  };
  static constexpr size_t kQueuedFaces = 16;

  std::unique_ptr<SorvaneVertexIndexes> fVertexIndexes;
  const pPointsArray* fLastPoints = nullptr;
  SorvaneVertexIndex* fLastIndex = nullptr;
  uint64 fNextMeasure = 0;
  // The scene's size at the last measure, what was charged since, and in
  // all.
  uint64 fMeasured = 0;
  uint64 fCharged = 0;
  uint64 fChargedTotal = 0;
  void JoinShared(std::vector<QueuedFace>& faces, std::vector<pPoint3>& corners);
  // The batch joined on a thread of its own, once it is done.
  void WaitForJoin();
  // What the queued faces may take once joined.
  uint64 QueuedBytes() const;
  static constexpr size_t kSharedBatch = size_t(1) << 19;
  int32 fJoinThreads = 1;
  std::thread fJoiner;
  std::exception_ptr fJoinFailure;
  uint64 fJoinedCorners = 0, fJoinedVertices = 0;
  std::vector<QueuedFace> fJoining;
  std::vector<pPoint3> fJoiningCorners;
  std::unordered_map<const pPointsArray*, std::unique_ptr<SorvaneSharedJoin>> fSharedJoins;
  std::vector<QueuedFace> fQueued;
  std::vector<pPoint3> fQueuedCorners;
  std::vector<int32> fJoined;
};
