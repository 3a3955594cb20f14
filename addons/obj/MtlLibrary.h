#pragma once

#include "lib/sorvane/FloatColor.h"

#include <string>
#include <unordered_map>

class pMaterial;

// A texture statement's image and the options the scene keeps of it.
struct MtlTexture {
  std::string name;  // as the file gives it; empty: none
  bool clamp = false;
  float offset[2] = {0, 0};
  float scale[2] = {1, 1};
};

// A material as its library defines it; what the library leaves out keeps
// the scene material's defaults.
struct MtlMaterial {
  bool hasAmbient = false, hasDiffuse = false, hasSpecular = false, hasEmission = false;
  pSpectra ambient, diffuse, specular, emission;
  bool hasShininess = false;
  float shininess = 0;  // already on the scene's 0-128 scale
  bool hasOpacity = false;
  float opacity = 1;
  int32 illumination = -1;  // the "illum" model; -1: not given
  MtlTexture diffuseMap;

  // Sets m from this definition.
  void ApplyTo(pMaterial& m) const;
};

// The materials of the libraries an OBJ file names, by name; the first
// definition of a name holds.
using MtlLibrary = std::unordered_map<std::string, MtlMaterial>;
