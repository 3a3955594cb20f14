/*
 * Registers the 3ds add-on with its texts, version and parser.
 */
#include "addons/3ds/Parser3ds.h"
#include "addons/contract/Addon.h"

VELURN_ADDON_NAME("3ds Velurn add-on")
VELURN_ADDON_INFO("Autodesk Ltd.'s 3D Studio v3.0 add-on v1.1")
VELURN_ADDON_VERSION(110)
VELURN_ADDON_PARSER(Parser3ds)
