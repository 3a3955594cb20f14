/*
 * Gives a light its own copy of the name and its starting values. The destructor releases the name
 * with free, so a replacement must come from malloc.
 */
#include "lib/sorvane/pLight.h"

#include "lib/sorvane/SorvaneString.h"
#include "lib/sorvane/pSpotlight.h"

#include <cstdlib>

pLight::pLight(const char* n) : name(SorvaneString::Copy(n)), flags(0)
{
  SetDefaultLight();
}

pLight::~pLight()
{
  std::free(name);
}

// Tests the object's real type, so classes derived from pSpotlight count too.
bool pLight::IsSpotlight() const
{
  return dynamic_cast<const pSpotlight*>(this) != nullptr;
}

void pLight::SetDefaultLight()
{
  ambient.Set(0, 0, 0);
  diffuse.Set(0, 0, 0);
  specular.Set(0, 0, 0);
  SetAttenuation(1, 0, 0);
}

void pLight::SetAmbientAndDiffuse(const pSpectra& c)
{
  ambient = diffuse = c;
}

void pLight::SetAttenuation(float constant, float linear, float quadratic)
{
  constantAttenuation = constant;
  linearAttenuation = linear;
  quadraticAttenuation = quadratic;
}
