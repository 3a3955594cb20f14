#pragma once

#include "lib/sorvane/pPositionalLight.h"
#include "lib/sorvane/pVector3.h"

// A positional light shining a cone along `direction`; only its position
// moves and scales with the scene.
class pSpotlight : public pPositionalLight {
public:
  pVector3 direction;
  // At least 0.
  float exponent;
  // Degrees, within [0, 90].
  float cutoff;

  pSpotlight(const char* name, const pPoint3& position, const pVector3& direction, float exponent,
             float cutoff);
};
