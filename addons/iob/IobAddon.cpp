/*
 * Registers ParserIob as an add-on under a name, description and version.
 */
#include "addons/contract/Addon.h"
#include "addons/iob/ParserIob.h"

VELURN_ADDON_NAME("Iob Velurn add-on")
VELURN_ADDON_INFO("Imagine 3.0 Iob add-on v0.8")
VELURN_ADDON_VERSION(80)
VELURN_ADDON_PARSER(ParserIob)
