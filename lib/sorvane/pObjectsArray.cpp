/*
 * Finds an object by exact, case-sensitive name through a callback handed to the base array's
 * search; null items compare as unequal.
 */
#include "lib/sorvane/pObjectsArray.h"

#include <cstring>

int pObjectsArray::pObjectCmpFunc(void* item, void* key)
{
  return item == nullptr ? 1
                         : std::strcmp(static_cast<pObject*>(item)->name, static_cast<char*>(key));
}

int32 pObjectsArray::Search(const char* name) const
{
  return SorvanePtrArrayBase::Search(pObjectCmpFunc,
                                     const_cast<char*>(name != nullptr ? name : ""));
}
