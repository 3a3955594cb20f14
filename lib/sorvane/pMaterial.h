#pragma once

#include "lib/sorvane/FloatColor.h"
#include "platform/support/SupportDefs.h"

#include <memory>
#include <vector>

// The image a material's diffuse colour is taken from, as the file names it
// (resolved beside the model when it is drawn), and how it is laid on.
struct pTextureMap {
  char* name = nullptr;
  // The image itself when the file carries it (a glTF buffer view or data
  // URI); the name then only names it in messages.
  std::shared_ptr<const std::vector<uint8>> data;
  bool repeatS = true, repeatT = true;
  // Applied to the texture coordinates: scaled, rotated (radians), offset.
  float offset[2] = {0, 0};
  float scale[2] = {1, 1};
  float rotation = 0;
};

// A surface material with the parameters of the fixed-function lighting
// model. Owned by the scene's materials collection.
class pMaterial {
public:
  char* name;
  // Faces of the scene using the material, set by pScene::SetMaterialCounts.
  int32 faceCount;
  // 1 is opaque; below 1 the faces are drawn as transparent.
  float opacity;
  pSpectra ambient;
  // The face colour, and the key of pMaterialsArray::Search by colour.
  pSpectra diffuse;
  pSpectra specular;
  pSpectra emission;
  // Specular exponent in [0, 128].
  float shininess;
  // Both sides of its faces are meant to be seen (no culling).
  bool doubleSided = false;
  pTextureMap texture;

  explicit pMaterial(const char* name);
  pMaterial(const char* name, float opacity, const pSpectra& emission, float shininess);
  ~pMaterial();

  pMaterial(const pMaterial&) = delete;
  pMaterial& operator=(const pMaterial&) = delete;

  // Opacity, colours and shininess back to their defaults.
  void SetDefaultMaterial();
  void SetAmbientAndDiffuse(const pSpectra& c);
  // Copies the name and forgets any carried image; null clears the texture.
  void SetTextureName(const char* textureName);
};
