/*
 * Registers ParserAoff as the add-on's parser, with its name and version.
 */
#include "addons/contract/Addon.h"
#include "addons/off/ParserAoff.h"

VELURN_ADDON_NAME("AOFF Velurn add-on")
VELURN_ADDON_INFO("Object File Format add-on v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserAoff)
