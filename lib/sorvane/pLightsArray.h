#pragma once

#include "lib/sorvane/SorvanePtrArray.h"
#include "lib/sorvane/pLight.h"

// The lights of a scene, owned.
class pLightsArray : public SorvanePtrArray<pLight*> {
public:
  pLightsArray(long initial, long step) : SorvanePtrArray<pLight*>(initial, step) {}

  // The first light named exactly `name`, or -1.
  int32 Search(const char* name) const;

private:
  static int pLightCmpFunc(void* item, void* key);
};
