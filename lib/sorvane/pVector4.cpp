/*
 * Stores the four components as given; w has no default.
 */
#include "lib/sorvane/pVector4.h"

pVector4::pVector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
