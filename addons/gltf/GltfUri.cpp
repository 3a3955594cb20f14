/*
 * Sorts URIs by kind and decodes their text. A data URI's base64 content is unpacked in one pass
 * through a bit accumulator, with a reason given on failure; other URIs can be tested for a scheme
 * and have their percent escapes undone. The functions keep no state between calls.
 */
#include "addons/gltf/GltfUri.h"

#include <cctype>

namespace gltf {

namespace {

int Base64Value(unsigned char c)
{
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  // The standard and the URL-safe alphabet are both taken, even mixed in one text.
  if (c == '+' || c == '-')
    return 62;
  if (c == '/' || c == '_')
    return 63;
  return -1;
}

int HexValue(unsigned char c)
{
  if (std::isdigit(c))
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

}  // namespace

bool IsDataUri(const std::string& uri)
{
  return uri.compare(0, 5, "data:") == 0;
}

bool DecodeDataUri(const std::string& uri, std::vector<uint8>& bytes, std::string& why)
{
  size_t comma = uri.find(',');
  if (comma == std::string::npos) {
    why = "expected a data URI with a comma before its data, found none";
    return false;
  }
  std::string header = uri.substr(0, comma);
  // The size is tested first because size() - 7 would wrap round for a shorter header.
  if (header.size() < 7 || header.compare(header.size() - 7, 7, ";base64") != 0) {
    why = "expected a base64 data URI, found another kind";
    return false;
  }
  bytes.clear();
  bytes.reserve((uri.size() - comma) / 4 * 3 + 3);
  uint32 bits = 0;
  int held = 0;
  size_t padding = 0;
  for (size_t i = comma + 1; i < uri.size(); i++) {
    unsigned char c = uint8(uri[i]);
    if (c == '=') {
      padding++;
      continue;
    }
    int v = Base64Value(c);
    if (v < 0 || padding > 0) {
      why = "expected base64 data, found the character " + std::to_string(int(c)) + " at "
            + std::to_string(i);
      return false;
    }
    // Only the lowest `held` bits still count; older ones shift off the top. "TWE=" gives 19, 22
    // and 4, hence bytes 0x4D and 0x61, and the 2 bits left are dropped.
    bits = (bits << 6) | uint32(v);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(uint8(bits >> held));
    }
  }
  return true;
}

bool HasScheme(const std::string& uri)
{
  for (size_t i = 0; i < uri.size(); i++) {
    unsigned char c = uint8(uri[i]);
    if (c == ':')
      return i > 0;
    if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.'))
      return false;
  }
  return false;
}

std::string DecodePercents(const std::string& uri)
{
  std::string out;
  for (size_t i = 0; i < uri.size(); i++) {
    if (uri[i] == '%' && i + 2 < uri.size()) {
      int high = HexValue(uint8(uri[i + 1])), low = HexValue(uint8(uri[i + 2]));
      if (high >= 0 && low >= 0) {
        // Output is not scanned again, so "%2541" becomes "%41", not "A".
        out += char(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += uri[i];
  }
  return out;
}

}  // namespace gltf
