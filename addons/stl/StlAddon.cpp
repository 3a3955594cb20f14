/*
 * Gives the add-on's name, description, version and parser class through macros.
 */
#include "addons/contract/Addon.h"
#include "addons/stl/ParserStl.h"

VELURN_ADDON_NAME("STL Velurn add-on")
VELURN_ADDON_INFO("STL (stereolithography) binary and ASCII add-on v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserStl)
