#include "addons/gltf/GltfJson.h"

#include "addons/gltf/GltfError.h"
#include "addons/gltf/GltfFormat.h"

#include <cstddef>
#include <iterator>

namespace gltf {

namespace {

// Walks the text for the JSON library and leaves where it has got to, so
// that the parse's events know their place in the file.
class PlaceIterator {
public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  PlaceIterator(const char* at, const char** reached) : fAt(at), fReached(reached) {}

  reference operator*() const { return *fAt; }
  PlaceIterator& operator++()
  {
    *fReached = ++fAt;
    return *this;
  }
  PlaceIterator operator++(int)
  {
    PlaceIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const PlaceIterator& o) const { return fAt == o.fAt; }
  bool operator!=(const PlaceIterator& o) const { return fAt != o.fAt; }

private:
  const char* fAt;
  const char** fReached;
};

// What one value of the library's tree takes besides its text, roughly.
constexpr uint64 kValueBytes = 48;

// The library's message without its tag and its own line and column (the
// offset says where).
std::string SyntaxMessage(const char* what)
{
  std::string text = what;
  size_t tag = text.find("] ");
  if (tag != std::string::npos)
    text.erase(0, tag + 2);
  size_t place = text.find(": ");
  if (text.rfind("parse error", 0) == 0 && place != std::string::npos)
    text.erase(0, place + 2);
  if (text.size() > 160)
    text = text.substr(0, 160) + "...";
  return "JSON: " + text;
}

}  // namespace

uint64 JsonText::OffsetOf(const std::string& key, uint64 i) const
{
  auto found = offsets.find(key);
  if (found != offsets.end() && i < found->second.size())
    return found->second[i];
  auto key_at = keys.find(key);
  return key_at != keys.end() ? key_at->second : base;
}

JsonText ParseJson(const char* text, size_t size, uint64 base, uint64 limit)
{
  JsonText json;
  json.base = base;
  const char* reached = text;
  auto offset = [&] { return base + uint64(reached - text); };
  uint64 bytes = 0;
  std::string topKey;
  auto charge = [&](uint64 more) {
    bytes += more;
    if (bytes > limit)
      Fail(offset(),
           "JSON: its values take more than the load limit of " + std::to_string(limit >> 20)
               + " MB (VELURN_LOAD_LIMIT_MB)",
           QEV_ERR_NO_MEMORY);
  };
  auto event = [&](int depth, Json::parse_event_t kind, Json& parsed) {
    using Event = Json::parse_event_t;
    if ((kind == Event::object_start || kind == Event::array_start) && depth >= kMaxJsonDepth)
      Fail(offset(), "JSON: expected at most " + std::to_string(kMaxJsonDepth)
                         + " levels of nesting, found more");
    if (kind == Event::object_end || kind == Event::array_end)
      return true;
    charge(kValueBytes + (parsed.is_string() ? parsed.get_ref<const std::string&>().size() : 0));
    if (kind == Event::key && depth == 1) {
      topKey = parsed.get<std::string>();
      json.offsets[topKey].clear();
      json.keys[topKey] = offset();
    } else if (depth == 2 && kind != Event::key) {
      // An element of a top-level array begins here (its first byte was
      // just read when it is an object or an array).
      uint64 at = offset();
      if ((kind == Event::object_start || kind == Event::array_start) && at > base)
        at--;
      json.offsets[topKey].push_back(at);
    }
    return true;
  };
  try {
    json.root =
        Json::parse(PlaceIterator(text, &reached), PlaceIterator(text + size, &reached), event);
  } catch (const Json::parse_error& e) {
    uint64 at = e.byte > 0 ? base + uint64(e.byte) - 1 : base;
    Fail(at, SyntaxMessage(e.what()), QEV_ERR_MISMATCH_TOKEN);
  }
  return json;
}

}  // namespace gltf
