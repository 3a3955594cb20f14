/*
 * Searches materials by name or by diffuse colour, each with its own comparison that returns 0 on
 * a match.
 */
#include "lib/sorvane/pMaterialsArray.h"

#include <cstring>

int pMaterialsArray::pMaterialCmpFunc(void* item, void* key)
{
  return item == nullptr
             ? 1
             : std::strcmp(static_cast<pMaterial*>(item)->name, static_cast<char*>(key));
}

int pMaterialsArray::pMaterialCmpFunc2(void* item, void* key)
{
  // The colours must be exactly equal, without tolerance, and a diffuse colour holding a NaN
  // matches nothing.
  return item == nullptr || static_cast<pMaterial*>(item)->diffuse != *static_cast<pSpectra*>(key);
}

int32 pMaterialsArray::Search(const char* name) const
{
  return SorvanePtrArrayBase::Search(pMaterialCmpFunc,
                                     const_cast<char*>(name != nullptr ? name : ""));
}

int32 pMaterialsArray::Search(const pSpectra& c) const
{
  return SorvanePtrArrayBase::Search(pMaterialCmpFunc2, const_cast<pSpectra*>(&c));
}
