#pragma once

#include "platform/support/SupportDefs.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace gltf {

using Json = nlohmann::json;

// The JSON of a model, and where in the file each element of its top-level
// arrays begins ("meshes"[2] at byte 1234), so that a message can point at
// the element it is about.
struct JsonText {
  Json root;
  std::map<std::string, std::vector<uint64>, std::less<>> offsets;
  std::map<std::string, uint64, std::less<>> keys;  // where each top-level key ends
  uint64 base = 0;                                  // the JSON's first byte in the file

  // The offset of element i of the top-level array key, else of the key,
  // else the JSON's start.
  uint64 OffsetOf(const std::string& key, uint64 i) const;
};

// Parses the JSON text that starts at byte `base` of the file. Fails (Error)
// at the offset of a syntax error, on nesting deeper than kMaxJsonDepth, and
// with QEV_ERR_NO_MEMORY once the values would take more than `limit` bytes.
JsonText ParseJson(const char* text, size_t size, uint64 base, uint64 limit);

}  // namespace gltf
