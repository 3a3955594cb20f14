#pragma once

#include "lib/sorvane/SorvanePtrArray.h"
#include "lib/sorvane/pMaterial.h"

// The materials of a scene, owned.
class pMaterialsArray : public SorvanePtrArray<pMaterial*> {
public:
  pMaterialsArray(long initial, long step) : SorvanePtrArray<pMaterial*>(initial, step) {}

  // The first material named exactly `name`, or -1.
  int32 Search(const char* name) const;
  // The first material whose diffuse colour equals c exactly, or -1.
  int32 Search(const pSpectra& c) const;

private:
  static int pMaterialCmpFunc(void* item, void* key);
  static int pMaterialCmpFunc2(void* item, void* key);
};
