#pragma once

#include "lib/sorvane/pFloatColor.h"
#include "platform/support/SupportDefs.h"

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

  explicit pMaterial(const char* name);
  pMaterial(const char* name, float opacity, const pSpectra& emission, float shininess);
  ~pMaterial();

  pMaterial(const pMaterial&) = delete;
  pMaterial& operator=(const pMaterial&) = delete;

  // Opacity, colours and shininess back to their defaults.
  void SetDefaultMaterial();
  void SetAmbientAndDiffuse(const pSpectra& c);
};
