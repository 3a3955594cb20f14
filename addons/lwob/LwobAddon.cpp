/*
 * Declares the add-on's name, info text and version, with ParserLwob as its parser.
 */
#include "addons/contract/Addon.h"
#include "addons/lwob/ParserLwob.h"

VELURN_ADDON_NAME("LWOB Velurn add-on")
VELURN_ADDON_INFO("Lightwave 2.0 add-on v0.9")
VELURN_ADDON_VERSION(90)
VELURN_ADDON_PARSER(ParserLwob)
