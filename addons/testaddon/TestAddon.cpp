// The test add-on; compile definitions leave out or spoil one symbol each.

#include "ParserTest.h"
#include "addons/contract/Addon.h"

#ifndef OMIT_NAME
#ifdef NAME_IS_TEXT
VELURN_ADDON_EXPORT void handlerName() {}
#else
VELURN_ADDON_NAME("Test Velurn add-on")
#endif
#endif

#ifndef OMIT_INFO
VELURN_ADDON_INFO("Velurn test format add-on v1.1")
#endif

#ifndef OMIT_VERSION
VELURN_ADDON_VERSION(95)
#endif

#ifdef NULL_PARSER
VELURN_ADDON_EXPORT QEVparser* instantiate_parser(int32)
{
  return nullptr;
}
#elif !defined(OMIT_PARSER)
VELURN_ADDON_PARSER(ParserTest)
#endif
