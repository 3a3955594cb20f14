#pragma once

#include "platform/kernel/OS.h"
#include "platform/support/SupportDefs.h"
#include "viewer/render/Frustum.h"

#include <atomic>
#include <functional>
#include <vector>

class LightingProgram;
class pMaterial;
class pObject;
struct pTextureMap;

// Which faces a drawing pass takes: those below full opacity, the others,
// or all of them (transparent ones drawn opaque).
enum class FacePass { kOpaque, kTransparent, kAll };

// The texture (a GL texture name, 0 for none) a material's faces are drawn
// with; it stays the caller's.
using TextureLookup = std::function<uint32(const pMaterial&)>;

// How faces take their colour: unlit (the material's diffuse colour), or lit
// through the program; textured where `textures` names a texture for the
// material and the object has texture coordinates.
struct FaceStyle {
  LightingProgram* program = nullptr;
  const TextureLookup* textures = nullptr;
};

// One object compiled for drawing: its vertices, normals (and texture
// coordinates, when it has one a vertex) and line points in a buffer object, and per pass the face
// indices as runs of consecutive faces sharing one material and one primitive, in face order.
// Drawing a run gives what drawing its faces one by one would, in a single call. Runs of triangles
// or quads are cut into chunks with a bounding sphere and (once culling is on) a cone of normals
// each, so that a drawing can leave out the chunks outside the field of view and those culling
// would wholly discard. Faces, dots and segments naming a point the object does not have are left
// out. Faces without a material are drawn light grey.
// A compile looks at `cancel` every kCheckEvery faces or points: once it is
// set, the compile stops where it is, the object stays incomplete and
// nothing of it is drawn. Every call needs the GL context locked.
class ObjectGeometry {
public:
  explicit ObjectGeometry(const pObject& object, const std::atomic<bool>* cancel = nullptr);
  ~ObjectGeometry();

  ObjectGeometry(const ObjectGeometry&) = delete;
  ObjectGeometry& operator=(const ObjectGeometry&) = delete;

  // Whether the object is still what was compiled (same lists, sizes and
  // contents as far as the lists tell).
  bool Matches(const pObject& object) const;
  // Not cut short by `cancel`: what drawing it shows is the whole object.
  bool Complete() const { return !fCancelled; }

  // The dots, then every vertex as points.
  void DrawDots() const;
  // The dots as points and the segments as lines.
  void DrawDotsAndLines() const;
  bool HasFaces(FacePass pass) const;
  // The faces the pass takes, but for chunks `view` excludes or the culling
  // in force discards (none when `view` is null); compiles them on first
  // use. `object` is the one this was made from.
  void DrawFaces(const pObject& object, FacePass pass, const Frustum* view = nullptr,
                 const FaceStyle& style = FaceStyle());
  // The material faces without one are drawn with.
  static const pMaterial& NoMaterial();

  // Faces in a chunk: small enough to leave out much of a close view,
  // large enough that the chunks cost little to test.
  static constexpr int32 kChunkFaces = 32;
  // Faces or points compiled between two looks at `cancel`.
  static constexpr int32 kCheckEvery = 4096;
  // How long the driver may draw between two looks at `cancel`: software
  // OpenGL draws when it is made to finish, and a frame of large faces
  // over each other can take it seconds.
  static constexpr bigtime_t kDrawSlice = 100000;

private:
  // Draws its lighter copy of the faces from this object's points.
  friend class SimplifiedWorld;

  struct Run {
    const pMaterial* material;
    uint32 primitive;
    int32 first;
    int32 count;
    // Its chunks, for triangles and quads.
    int32 firstChunk = 0;
    int32 chunkCount = 0;
  };
  struct Chunk {
    int32 first;
    int32 count;
    float centre[3];
    float radius;
    NormalCone normals;
  };
  // Which windings the culling in force discards.
  struct Culling {
    bool counterClockwise = false;
    bool clockwise = false;
  };
  struct Pass {
    bool built = false;
    uint32 indexBuffer = 0;
    int32 indexCount = 0;
    // The chunks' cones of normals, made when culling first needs them.
    bool conesBuilt = false;
    std::vector<Run> runs;
    // GL_POLYGON runs: one count and one byte offset per polygon; such a
    // run's first and count index these.
    std::vector<int32> polygonCounts;
    std::vector<const void*> polygonOffsets;
    std::vector<Chunk> chunks;
    // The visible stretches of a run, made at each drawing.
    std::vector<int32> drawCounts;
    std::vector<const void*> drawOffsets;
  };
  struct Key {
    const void* vertices;
    const void* normals;
    uint64 vertexSerial;
    uint64 normalSerial;
    uint64 linePointSerial;
    uint64 dotSerial;
    uint64 lineSerial;
    int32 vertexCount;
    int32 normalCount;
    int32 linePointCount;
    int32 dotCount;
    int32 lineCount;
    int32 faceCount;
    uint64 texPointSerial;
    int32 texPointCount;

    bool operator==(const Key&) const = default;
  };

  static Key KeyOf(const pObject& object);
  // Whether the compile is to stop, looked at every kCheckEvery steps;
  // `step` counts them.
  bool Stop(int32 step);
  bool Drawable() const;
  void UploadPoints(const pObject& object);
  void UploadLines(const pObject& object);
  Pass& PassFor(const pObject& object, FacePass pass);
  void BuildPass(const pObject& object, FacePass pass, Pass* out);
  static void CutIntoChunks(const pObject& object, const std::vector<uint32>& indices, Pass* pass);
  void BindArrays() const;
  static Culling CurrentCulling();
  void BuildCones(const pObject& object, Pass* pass);
  void DrawRuns(Pass& pass, const Frustum* view, Culling culling, const FaceStyle& style) const;
  static void SetTexture(uint32 texture, const pTextureMap& map, LightingProgram* program);
  void DrawVisible(const Run& run, Pass& pass, const Frustum& view, Culling culling) const;
  // Draws the pieces (index counts, byte offsets) in as few calls as the
  // cancel allows; false once cancelled.
  bool DrawPieces(uint32 primitive, const int32* counts, const void* const* offsets,
                  int32 pieces) const;

  Key fKey;
  const std::atomic<bool>* fCancel;
  bool fCancelled = false;
  int32 fVertexCount = 0;
  // Floats a point takes in the point buffer: position, normal, and the
  // texture coordinates when there are any.
  int32 fPointFloats = 6;
  // Where the line points start in the point buffer.
  int32 fFirstLinePoint = 0;
  int32 fLinePointCount = 0;
  int32 fDotCount = 0;
  int32 fLineIndexCount = 0;
  int32 fTransparentFaces = 0;
  int32 fFaceCount = 0;
  uint32 fPointBuffer = 0;
  uint32 fLineBuffer = 0;
  Pass fPasses[3];
};
