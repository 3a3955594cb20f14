/*
 * Places a named light at a point and lets it follow scene-wide moves and scalings.
 */
#include "lib/sorvane/pPositionalLight.h"

#include "lib/sorvane/pVector3.h"

pPositionalLight::pPositionalLight(const char* n, const pPoint3& p) : pLight(n), position(p) {}

void pPositionalLight::MoveBy(const pVector3& v)
{
  position += v;
}

void pPositionalLight::ScaleBy(float f)
{
  position *= f;
}
