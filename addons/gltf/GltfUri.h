#pragma once

#include "platform/support/SupportDefs.h"

#include <string>
#include <vector>

// The URIs a glTF file names its buffers and images by.
namespace gltf {

// "data:[<type>][;base64],<data>".
bool IsDataUri(const std::string& uri);
// The bytes of a base64 data URI; false, with why, for another kind or
// broken base64.
bool DecodeDataUri(const std::string& uri, std::vector<uint8>& bytes, std::string& why);
// A scheme ("http:", "file:") before any '/', '?' or '#': no relative path.
bool HasScheme(const std::string& uri);
// "%20" and the like made into their bytes; a '%' without two hex digits
// stays as it is.
std::string DecodePercents(const std::string& uri);

}  // namespace gltf
