#pragma once

#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/SorvaneArray.h"

class pPointsArray : public SorvaneArray<pPoint3> {
public:
  using SorvaneArray<pPoint3>::SorvaneArray;
};
