#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/gltf/GltfData.h"
#include "addons/gltf/GltfDocument.h"
#include "addons/gltf/GltfError.h"
#include "addons/gltf/GltfMatrix.h"
#include "addons/gltf/GltfPrimitive.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Reads glTF 2.0: a .gltf (JSON, its buffers in files beside it or in data
// URIs) or a .glb (the JSON and a binary buffer in one file). The default
// scene's node trees are walked and every mesh a node places becomes an
// object in world coordinates; materials, the first camera and the lights
// come along.
class ParserGltf : public ReaderParser<QEVbinParser> {
public:
  explicit ParserGltf(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;
  int32 _Terminate() override { return 0; }

private:
  // What one parse holds until its scene is built.
  struct Model {
    bool glb = false;
    std::string json;
    uint64 jsonStart = 0;  // its first byte in the file
    bool hasBin = false;
    uint64 binStart = 0, binLength = 0;  // a GLB's binary chunk
    gltf::Document doc;
    std::unique_ptr<gltf::Data> data;
    std::vector<std::vector<uint8>> loaded;  // buffers of data URIs
    // The model file read again where its accessors lie, and the file beside
    // it last read.
    std::unique_ptr<QEVbinBufferedInput> again;
    int64 siblingBuffer = -1;
    std::unique_ptr<QEVbinBufferedInput> sibling;
    std::vector<entry_ref> siblingRefs;
    // The read's progress: bytes read of all the files to read.
    uint64 done = 0, total = 0;
    uint64 inputBytes = 0;              // of every file read
    std::vector<pMaterial*> materials;  // by index, made when first used
    pMaterial* defaultMaterial = nullptr;
    std::map<std::pair<gltf::Ref, uint32>, pMaterial*> coloured;
    // The images the file holds, by index, read once for every material.
    std::map<gltf::Ref, std::shared_ptr<const std::vector<uint8>>> images;
    uint64 imageBytes = 0;
    std::vector<int64> parents;        // of each node, -1 for none
    std::vector<gltf::Matrix> worlds;  // each node's transform in the scene
  };

  // ParserGltf.cpp: the container and the buffers.
  void ReadContainer(Model& model);
  void ReadGlb(Model& model);
  gltf::BufferSource OpenBuffer(Model& model, uint32 index);
  gltf::BufferSource OpenSibling(Model& model, uint32 index);
  void ReadSibling(Model& model, uint32 index, uint64 offset, uint64 length, uint8* out);
  void ReadAt(QEVbinBufferedInput& input, uint64 offset, uint64 length, uint8* out);
  void Advance(Model& model, uint64 bytes);
  [[noreturn]] void Raise(const gltf::Error& error);
  void SeekTo(uint64 offset);

  // ParserGltfScene.cpp: the node trees, cameras and lights.
  void BuildScene(Model& model);
  void FindParents(Model& model);
  void PlaceNodes(Model& model);
  std::vector<uint32> Roots(const Model& model, int64 scene);
  void AddLight(const gltf::Light& light, const gltf::Matrix& world);
  void SetCamera(const gltf::Matrix& world);

  // ParserGltfMeshes.cpp: a mesh placed by a node.
  struct Room {
    uint64 vertices = 0, faces = 0;
    std::set<const gltf::Primitive*> planned;
  };
  Room PlanRoom(Model& model, const gltf::Mesh& mesh);
  void AddMesh(Model& model, uint32 node, const gltf::Matrix& world);
  gltf::PrimitiveData ReadPrimitive(Model& model, const gltf::Primitive& p,
                                    const std::vector<double>& weights, bool skinned);
  std::vector<gltf::Matrix> JointMatrices(Model& model, const gltf::Skin& skin);
  static pPoint3 Skinned(const std::vector<gltf::Matrix>& joints, const gltf::PrimitiveData& d,
                         uint32 v, const gltf::Place& at);
  static pVector3 SkinnedNormal(const std::vector<gltf::Matrix>& jointNormals,
                                const gltf::PrimitiveData& d, uint32 v);
  void ReadAttribute(Model& model, gltf::Ref accessor, const std::string& path, uint32 count,
                     uint32 n, std::vector<float>& out);
  void Morph(Model& model, const gltf::Primitive& p, const std::vector<gltf::Ref>& targets,
             const char* attribute, const std::vector<double>& weights, std::vector<float>& values);

  // ParserGltfMaterials.cpp.
  pMaterial* MaterialFor(Model& model, gltf::Ref index);
  pMaterial* ColouredMaterial(Model& model, gltf::Ref index, const float* rgba);
  void SetTexture(Model& model, pMaterial* m, const gltf::TextureRef& ref);
  std::shared_ptr<const std::vector<uint8>> HeldImage(Model& model, gltf::Ref index);

  bool fHasCamera = false;
  gltf::Matrix fCamera;
};
