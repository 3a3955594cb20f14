#pragma once

#include "lib/sorvane/pTexPoint.h"
#include "lib/sorvane/SorvaneArray.h"

class pTexPointsArray : public SorvaneArray<pTexPoint> {
public:
  using SorvaneArray<pTexPoint>::SorvaneArray;
};
