#pragma once

#include "lib/sorvane/SorvanePtrArray.h"
#include "lib/sorvane/pObject.h"

// The objects of a scene, owned.
class pObjectsArray : public SorvanePtrArray<pObject*> {
public:
  pObjectsArray(long initial, long step) : SorvanePtrArray<pObject*>(initial, step) {}

  // The first object named exactly `name`, or -1.
  int32 Search(const char* name) const;

private:
  static int pObjectCmpFunc(void* item, void* key);
};
