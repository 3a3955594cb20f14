/*
 * Names the add-on and hands ParserGoff to the add-on contract's macros.
 */
#include "addons/contract/Addon.h"
#include "addons/goff/ParserGoff.h"

VELURN_ADDON_NAME("Geomview OFF Velurn add-on")
VELURN_ADDON_INFO("Geomview Object File Format (OFF) add-on v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserGoff)
