/*
 * Declares the glTF add-on's name, description and version, and its parser.
 */
#include "addons/contract/Addon.h"
#include "addons/gltf/ParserGltf.h"

VELURN_ADDON_NAME("glTF Velurn add-on")
VELURN_ADDON_INFO("Khronos' GL Transmission Format 2.0 add-on v1.0")
VELURN_ADDON_VERSION(100)
VELURN_ADDON_PARSER(ParserGltf)
