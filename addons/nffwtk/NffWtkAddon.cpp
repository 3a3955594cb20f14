/*
 * Registers ParserNffWtk as the add-on's parser, with its name, description and version.
 */
#include "addons/contract/Addon.h"
#include "addons/nffwtk/ParserNffWtk.h"

VELURN_ADDON_NAME("NFF-WTK Velurn add-on")
VELURN_ADDON_INFO("Sense8's WorldToolKit Neutral File Format v2.1 add-on v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserNffWtk)
