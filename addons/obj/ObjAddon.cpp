/*
 * Declares the OBJ add-on's name, description and version, with ParserObj as its parser.
 */
#include "addons/contract/Addon.h"
#include "addons/obj/ParserObj.h"

VELURN_ADDON_NAME("OBJ Velurn add-on")
VELURN_ADDON_INFO("Wavefront OBJ with MTL materials add-on v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserObj)
