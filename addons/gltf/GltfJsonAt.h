#pragma once

#include "addons/gltf/GltfDocument.h"
#include "addons/gltf/GltfError.h"
#include "qev/QEVexception.h"

#include <cmath>
#include <string>

// Reading the document's JSON: a value with its path and the offset of its
// top-level element, and the typed reads that fail naming them.
namespace gltf {

inline const Json kAbsent;

// A JSON value, its path and the offset messages about it give.
class At {
public:
  At(const Json& value, std::string path, uint64 offset)
      : fValue(value), fPath(std::move(path)), fOffset(offset)
  {
  }

  const Json& Value() const { return fValue; }
  const std::string& Path() const { return fPath; }
  uint64 Offset() const { return fOffset; }
  Place Where() const { return Place{fPath, fOffset}; }
  bool Exists() const { return !fValue.is_null(); }

  // A member of this object (absent: null); this must be an object.
  At operator[](const char* key) const
  {
    RequireObject();
    auto found = fValue.find(key);
    return At(found == fValue.end() ? kAbsent : *found, fPath.empty() ? key : fPath + "." + key,
              fOffset);
  }
  At Element(size_t i) const
  {
    return At(fValue[i], fPath + "[" + std::to_string(i) + "]", fOffset);
  }

  [[noreturn]] void Expected(const std::string& what) const
  {
    Fail(fOffset, Named() + ": expected " + what + ", found " + Found());
  }
  [[noreturn]] void Wrong(const std::string& text, int32 code = QEV_ERR_BAD_VALUE) const
  {
    Fail(fOffset, Named() + ": " + text, code);
  }

  void RequireObject() const
  {
    if (!fValue.is_object())
      Expected("an object");
  }
  size_t ArraySize(size_t least = 0) const
  {
    if (!fValue.is_array() || fValue.size() < least)
      Expected(least > 0 ? "an array of at least " + std::to_string(least) + " items" : "an array");
    return fValue.size();
  }

  // A whole number in [least, most]; a number written with a fraction of 0
  // counts.
  uint64 Unsigned(uint64 least = 0, uint64 most = UINT64_MAX) const
  {
    uint64 n = 0;
    if (fValue.is_number_unsigned()) {
      n = fValue.get<uint64>();
    } else if (fValue.is_number_float()) {
      double d = fValue.get<double>();
      if (!(d >= 0 && d < 1.8e19 && std::floor(d) == d))
        Expected(Range(least, most));
      n = uint64(d);
    } else {
      Expected(Range(least, most));
    }
    if (n < least || n > most)
      Expected(Range(least, most));
    return n;
  }
  // An index into a list of count things.
  uint32 Index(uint64 count, const char* things) const
  {
    if (count == 0)
      Expected("an index, but there are no " + std::string(things));
    return uint32(Unsigned(0, count - 1));
  }
  double Number() const
  {
    if (!fValue.is_number())
      Expected("a number");
    double d = fValue.get<double>();
    if (!std::isfinite(d))
      Expected("a finite number");
    return d;
  }
  template <size_t N>
  std::array<double, N> Numbers() const
  {
    if (!fValue.is_array() || fValue.size() != N)
      Expected("an array of " + std::to_string(N) + " numbers");
    std::array<double, N> values;
    for (size_t i = 0; i < N; i++)
      values[i] = Element(i).Number();
    return values;
  }
  std::string Text() const
  {
    if (!fValue.is_string())
      Expected("a string");
    return fValue.get<std::string>();
  }
  bool Boolean() const
  {
    if (!fValue.is_boolean())
      Expected("true or false");
    return fValue.get<bool>();
  }

private:
  std::string Named() const { return fPath.empty() ? "the JSON" : fPath; }
  static std::string Range(uint64 least, uint64 most)
  {
    if (most == UINT64_MAX)
      return "a whole number of at least " + std::to_string(least);
    return "a whole number from " + std::to_string(least) + " to " + std::to_string(most);
  }
  std::string Found() const
  {
    switch (fValue.type()) {
      case Json::value_t::null:
        return "none";
      case Json::value_t::object:
        return "an object";
      case Json::value_t::array:
        return "an array of " + std::to_string(fValue.size()) + " items";
      case Json::value_t::string:
        return "the string " + QEVquoted(fValue.get<std::string>());
      case Json::value_t::boolean:
        return fValue.get<bool>() ? "true" : "false";
      default: {
        std::string text = fValue.dump();
        return text.size() > 40 ? text.substr(0, 40) + "..." : text;
      }
    }
  }

  const Json& fValue;
  std::string fPath;
  uint64 fOffset;
};

// The optional members of an object, read by a default when absent.
inline uint64 UnsignedOr(const At& a, uint64 fallback, uint64 least = 0, uint64 most = UINT64_MAX)
{
  return a.Exists() ? a.Unsigned(least, most) : fallback;
}

inline double NumberOr(const At& a, double fallback)
{
  return a.Exists() ? a.Number() : fallback;
}

inline Ref RefOr(const At& a, uint64 count, const char* things)
{
  return a.Exists() ? Ref(a.Index(count, things)) : -1;
}

inline std::string TextOr(const At& a, const char* fallback = "")
{
  return a.Exists() ? a.Text() : fallback;
}

// The top-level array key of the document (absent: empty), each element
// handed to read with its place.
template <class Read>
void ForEachElement(const JsonText& json, const char* key, Read&& read)
{
  auto found = json.root.find(key);
  if (found == json.root.end())
    return;
  At array(*found, key, json.OffsetOf(key, UINT64_MAX));
  size_t n = array.ArraySize();
  for (size_t i = 0; i < n; i++) {
    At element(found->at(i), std::string(key) + "[" + std::to_string(i) + "]",
               json.OffsetOf(key, i));
    element.RequireObject();
    TextOr(element["name"]);
    read(element);
  }
}

inline size_t CountOf(const JsonText& json, const char* key)
{
  auto found = json.root.find(key);
  return found != json.root.end() && found->is_array() ? found->size() : 0;
}

// The extension object `name` of a, or an absent value.
inline At Extension(const At& a, const char* name)
{
  At extensions = a["extensions"];
  if (!extensions.Exists())
    return At(kAbsent, a.Path() + ".extensions." + name, a.Offset());
  return extensions[name];
}

// The parts of ReadDocument kept in GltfDocumentMaterials.cpp.
void ReadMaterials(const JsonText& json, Document& doc);
void ReadTextures(const JsonText& json, Document& doc);
void ReadLights(const JsonText& json, Document& doc);

}  // namespace gltf
