/*
 * Makes ParserDxf available to a host as a loadable add-on.
 */
#include "addons/contract/Addon.h"
#include "addons/dxf/ParserDxf.h"

// The version must match the info text: 0.9 gives 10 x 9 = 90.
VELURN_ADDON_NAME("Dxf Velurn add-on")
VELURN_ADDON_INFO("AutoCAD DXF release 14 add-on v0.9")
VELURN_ADDON_VERSION(90)
VELURN_ADDON_PARSER(ParserDxf)
