/*
 * Declares the add-on's name, description and version, with ParserNff as parser.
 */
#include "addons/contract/Addon.h"
#include "addons/nff/ParserNff.h"

VELURN_ADDON_NAME("NFF Velurn add-on")
VELURN_ADDON_INFO("SPD's Neutral File Format v3.1 add-on v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserNff)
