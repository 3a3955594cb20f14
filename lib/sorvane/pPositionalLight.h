/*
 * Declares a light with a position, overriding the move and scale calls that the scene makes on
 * its lights.
 */
#pragma once

#include "lib/sorvane/pLight.h"
#include "lib/sorvane/pPoint3.h"

// A point light.
class pPositionalLight : public pLight {
public:
  pPoint3 position;

  pPositionalLight(const char* name, const pPoint3& position);

  bool IsPositional() const override { return true; }
  void MoveBy(const pVector3& v) override;
  void ScaleBy(float f) override;
};
