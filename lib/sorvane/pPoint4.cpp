/*
 * Stores the four components as given; w is not divided out.
 */
#include "lib/sorvane/pPoint4.h"

pPoint4::pPoint4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
