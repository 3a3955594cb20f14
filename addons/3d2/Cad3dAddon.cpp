/*
 * Registers the 3d2 add-on with its texts, version and parser.
 */
#include "addons/3d2/Parser3d2.h"
#include "addons/contract/Addon.h"

VELURN_ADDON_NAME("3d2 Velurn add-on")
VELURN_ADDON_INFO("CAD-3D 2.0 add-on v1.1")
VELURN_ADDON_VERSION(110)
VELURN_ADDON_PARSER(Parser3d2)
