/*
 * Presents ParserPly to Velurn as an add-on, with name, description and version.
 */
#include "addons/contract/Addon.h"
#include "addons/ply/ParserPly.h"

VELURN_ADDON_NAME("PLY Velurn add-on")
VELURN_ADDON_INFO("Polygon File Format (Stanford PLY) ascii and binary add-on v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserPly)
