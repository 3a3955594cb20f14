#pragma once

#include "lib/sorvane/pLight.h"
#include "lib/sorvane/pVector3.h"

// A light at infinity shining along `direction` (not normalised).
class pDirectionalLight : public pLight {
public:
  pVector3 direction;

  pDirectionalLight(const char* name, const pVector3& direction);

  bool IsDirectional() const override { return true; }
};
