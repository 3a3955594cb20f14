/*
 * Passes the name to pLight and keeps the direction unchanged.
 */
#include "lib/sorvane/pDirectionalLight.h"

pDirectionalLight::pDirectionalLight(const char* n, const pVector3& d) : pLight(n), direction(d) {}
