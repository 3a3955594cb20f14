/*
 * Gives three-component vectors a growable list with SorvaneArray's own constructors.
 */
#pragma once

#include "lib/sorvane/SorvaneArray.h"
#include "lib/sorvane/pVector3.h"

class pVectorsArray : public SorvaneArray<pVector3> {
public:
  using SorvaneArray<pVector3>::SorvaneArray;
};
