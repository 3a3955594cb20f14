/*
 * Registers ParserLwo2 as the parser of the LWO2 add-on.
 */
#include "addons/contract/Addon.h"
#include "addons/lwo2/ParserLwo2.h"

VELURN_ADDON_NAME("LWO2 Velurn add-on")
VELURN_ADDON_INFO("LightWave 6 object (LWO2) add-on v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserLwo2)
