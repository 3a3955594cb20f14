/*
 * A list of points that adds only inherited constructors to the array template.
 */
#pragma once

#include "lib/sorvane/SorvaneArray.h"
#include "lib/sorvane/pPoint3.h"

class pPointsArray : public SorvaneArray<pPoint3> {
public:
  using SorvaneArray<pPoint3>::SorvaneArray;
};
