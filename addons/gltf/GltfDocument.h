#pragma once

#include "addons/gltf/GltfFormat.h"
#include "addons/gltf/GltfJson.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The parts of a glTF document this reader uses, read from its JSON with
// every type checked and every reference between them checked to name an
// element that exists. Each element keeps its path and the byte offset in
// the file of its top-level element, for messages about its data.
namespace gltf {

// -1: none.
typedef int64 Ref;

struct Place {
  std::string path;  // "accessors[3]"
  uint64 offset = 0;
};

struct Buffer {
  Place at;
  uint64 byteLength = 0;
  std::optional<std::string> uri;
  // A meshopt fallback: it has no data of its own, only the room the
  // decoded views take.
  bool fallback = false;
};

struct MeshoptSource {
  uint32 buffer = 0;
  uint64 byteOffset = 0;
  uint64 byteLength = 0;
  uint32 byteStride = 0;
  uint64 count = 0;
  MeshoptMode mode = MeshoptMode::kAttributes;
  MeshoptFilter filter = MeshoptFilter::kNone;
};

struct BufferView {
  Place at;
  uint32 buffer = 0;
  uint64 byteOffset = 0;
  uint64 byteLength = 0;
  uint32 byteStride = 0;  // 0: elements packed tightly
  std::optional<MeshoptSource> meshopt;
};

struct Sparse {
  uint64 count = 0;
  uint32 indicesView = 0;
  uint64 indicesOffset = 0;
  uint32 indicesType = kUnsignedInt;
  uint32 valuesView = 0;
  uint64 valuesOffset = 0;
};

struct Accessor {
  Place at;
  Ref bufferView = -1;
  uint64 byteOffset = 0;
  uint32 componentType = kFloat;
  bool normalized = false;
  uint64 count = 0;
  uint32 components = 1;
  std::string type;
  std::optional<Sparse> sparse;

  uint64 ElementSize() const { return uint64(ComponentSize(componentType)) * components; }
};

// The attributes the scene takes from a primitive or a morph target.
struct Attributes {
  Ref position = -1, normal = -1, texcoord = -1, color = -1;
  Ref joints = -1, weights = -1;
};

struct DracoPrimitive {
  uint32 bufferView = 0;
  // The attributes' ids in the Draco data, -1 when not given.
  int64 position = -1, normal = -1, texcoord = -1, color = -1, joints = -1, weights = -1;
};

struct Primitive {
  std::string path;  // "meshes[0].primitives[1]"
  Attributes attributes;
  Ref indices = -1;
  Ref material = -1;
  uint32 mode = kTriangles;
  std::vector<Ref> targetPositions;  // one per morph target, -1 when it moves none
  std::vector<Ref> targetNormals;    // and what it turns the normals by
  std::optional<DracoPrimitive> draco;
};

struct Mesh {
  Place at;
  std::string name;
  std::vector<Primitive> primitives;
  std::vector<double> weights;
};

struct Node {
  Place at;
  std::string name;
  std::vector<uint32> children;
  Ref mesh = -1, camera = -1, light = -1, skin = -1;
  // Column-major, as the file writes its matrix.
  std::array<double, 16> matrix;
  std::vector<double> weights;
  bool hasWeights = false;
};

struct Skin {
  Place at;
  std::vector<uint32> joints;  // nodes
  Ref inverseBindMatrices = -1;
};

struct Camera {
  std::string name;
};

enum class LightType { kDirectional, kPoint, kSpot };

struct Light {
  Place at;
  std::string name;
  LightType type = LightType::kPoint;
  std::array<double, 3> color{1, 1, 1};
  double intensity = 1;
  double innerCone = 0, outerCone = 0.7853981633974483;
};

struct TextureTransform {
  double offset[2] = {0, 0};
  double scale[2] = {1, 1};
  double rotation = 0;
};

struct TextureRef {
  Ref texture = -1;
  TextureTransform transform;
};

struct Material {
  Place at;
  std::string name;
  std::array<double, 4> baseColor{1, 1, 1, 1};
  TextureRef baseTexture;
  double metallic = 1, roughness = 1;
  std::array<double, 3> emissive{0, 0, 0};
  double emissiveStrength = 1;
  enum class Alpha { kOpaque, kMask, kBlend } alphaMode = Alpha::kOpaque;
  double alphaCutoff = 0.5;
  bool doubleSided = false;
  bool unlit = false;
};

struct Texture {
  Ref source = -1, sampler = -1;
};

struct Image {
  Place at;
  std::optional<std::string> uri;
  Ref bufferView = -1;  // the image's bytes, when the file holds them
};

struct Sampler {
  uint32 wrapS = kRepeat, wrapT = kRepeat;
};

struct Scene {
  std::vector<uint32> nodes;
};

struct Document {
  std::vector<std::string> extensionsUsed, extensionsRequired;
  std::vector<Buffer> buffers;
  std::vector<BufferView> bufferViews;
  std::vector<Accessor> accessors;
  std::vector<Mesh> meshes;
  std::vector<Node> nodes;
  std::vector<Camera> cameras;
  std::vector<Light> lights;
  std::vector<Material> materials;
  std::vector<Texture> textures;
  std::vector<Image> images;
  std::vector<Sampler> samplers;
  std::vector<Scene> scenes;
  std::vector<Skin> skins;
  Ref scene = -1;
  uint64 sceneOffset = 0;

  bool Uses(const char* extension) const;
};

// The extensions whose data this reader reads; a file that requires any
// other fails.
bool IsReadExtension(const std::string& name);

// Reads the document; fails (Error) at the first fault. A glTF 1.0 file
// fails with "glTF 1.0 is not read".
Document ReadDocument(const JsonText& json);

}  // namespace gltf
