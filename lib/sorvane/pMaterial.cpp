/*
 * Sets up, resets and frees a material, which owns both its name and its texture's name.
 */
#include "lib/sorvane/pMaterial.h"

#include "lib/sorvane/SorvaneString.h"

#include <cstdlib>

pMaterial::pMaterial(const char* n) : name(SorvaneString::Copy(n)), faceCount(0)
{
  SetDefaultMaterial();
}

// Delegating first puts the defaults in place, so the colours not passed here keep them.
pMaterial::pMaterial(const char* n, float o, const pSpectra& e, float s) : pMaterial(n)
{
  opacity = o;
  emission = e;
  // Written so that a NaN gives 0.
  shininess = s > 128 ? 128 : (s > 0 ? s : 0);
}

pMaterial::~pMaterial()
{
  std::free(name);
  std::free(texture.name);
}

// The texture, doubleSided and faceCount stay as they are.
void pMaterial::SetDefaultMaterial()
{
  opacity = 1.0f;
  ambient.Set(0.1f, 0.1f, 0.1f);
  diffuse.Set(0.6f, 0.6f, 0.6f);
  specular.Set(0.4f, 0.4f, 0.4f);
  emission.Set(0, 0, 0);
  shininess = 40.0f;
}

void pMaterial::SetAmbientAndDiffuse(const pSpectra& c)
{
  ambient = diffuse = c;
}

void pMaterial::SetTextureName(const char* textureName)
{
  // Freed before the copy is made, so textureName must not point into the old name.
  std::free(texture.name);
  texture.name = textureName ? SorvaneString::Copy(textureName) : nullptr;
  texture.data.reset();
}
