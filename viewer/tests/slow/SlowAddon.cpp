/*
 * Declares ParserSlow as an add-on's parser, with name and version.
 */
#include "ParserSlow.h"
#include "addons/contract/Addon.h"

VELURN_ADDON_NAME("Slow Velurn test add-on")
VELURN_ADDON_INFO("A reader that waits for its test, v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserSlow)
