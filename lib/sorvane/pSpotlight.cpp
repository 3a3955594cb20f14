#include "lib/sorvane/pSpotlight.h"

pSpotlight::pSpotlight(const char* n, const pPoint3& p, const pVector3& d, float e, float c)
    : pPositionalLight(n, p), direction(d)
{
  exponent = e < 0 ? 0 : e;
  // Written so that a NaN gives 0.
  cutoff = c > 90 ? 90 : (c > 0 ? c : 0);
}
