/*
 * Gives texture points a growable list with SorvaneArray's own constructors.
 */
#pragma once

#include "lib/sorvane/SorvaneArray.h"
#include "lib/sorvane/pTexPoint.h"

class pTexPointsArray : public SorvaneArray<pTexPoint> {
public:
  using SorvaneArray<pTexPoint>::SorvaneArray;
};
