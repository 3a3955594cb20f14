#pragma once

#include "lib/sorvane/pVector3.h"
#include "lib/sorvane/SorvaneArray.h"

class pVectorsArray : public SorvaneArray<pVector3> {
public:
  using SorvaneArray<pVector3>::SorvaneArray;
};
