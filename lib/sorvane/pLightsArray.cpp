/*
 * Finds lights by exact name through a comparison that returns 0 on a match; a null item never
 * matches.
 */
#include "lib/sorvane/pLightsArray.h"

#include <cstring>

int pLightsArray::pLightCmpFunc(void* item, void* key)
{
  return item == nullptr ? 1
                         : std::strcmp(static_cast<pLight*>(item)->name, static_cast<char*>(key));
}

int32 pLightsArray::Search(const char* name) const
{
  return SorvanePtrArrayBase::Search(pLightCmpFunc, const_cast<char*>(name != nullptr ? name : ""));
}
