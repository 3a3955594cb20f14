/*
 * Registers ParserCob as the parser of an add-on with version number 90.
 */
#include "addons/cob/ParserCob.h"
#include "addons/contract/Addon.h"

VELURN_ADDON_NAME("COB Velurn add-on")
VELURN_ADDON_INFO("Caligari trueSpace 2.0 add-on v0.9")
VELURN_ADDON_VERSION(90)
VELURN_ADDON_PARSER(ParserCob)
