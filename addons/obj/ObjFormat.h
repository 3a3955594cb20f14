#pragma once

#include "platform/support/SupportDefs.h"

#include <string_view>

namespace obj {

// The statements of an OBJ file the reader acts on.
enum class Keyword {
  kVertex,       // v x y z [w] [r g b]
  kTexCoord,     // vt u [v [w]]
  kNormal,       // vn i j k
  kFace,         // f v[/vt[/vn]] ...
  kLine,         // l v[/vt] ...
  kPoint,        // p v ...
  kObject,       // o name
  kGroup,        // g name ...
  kSmoothing,    // s n | off
  kUseMaterial,  // usemtl name
  kMaterialLib,  // mtllib file ...
  kPassedOver,   // free-form geometry and display attributes: read past
  kUnknown,
};

// Statements of free-form curves and surfaces and of display and rendering
// attributes: part of the format, but nothing a mesh viewer shows.
inline constexpr std::string_view kPassedOver[] = {
    "vp",    "cstype",   "deg",      "bmat", "step",   "curv",   "curv2",      "surf",
    "parm",  "trim",     "hole",     "scrv", "sp",     "end",    "con",        "mg",
    "bevel", "c_interp", "d_interp", "lod",  "usemap", "maplib", "shadow_obj", "trace_obj",
    "ctech", "stech",    "call",     "csh",  "res"};

inline Keyword Classify(std::string_view word)
{
  switch (word.size()) {
    case 1:
      switch (word[0]) {
        case 'v':
          return Keyword::kVertex;
        case 'f':
          return Keyword::kFace;
        case 'l':
          return Keyword::kLine;
        case 'p':
          return Keyword::kPoint;
        case 'o':
          return Keyword::kObject;
        case 'g':
          return Keyword::kGroup;
        case 's':
          return Keyword::kSmoothing;
      }
      break;
    case 2:
      if (word == "vt")
        return Keyword::kTexCoord;
      if (word == "vn")
        return Keyword::kNormal;
      break;
    case 6:
      if (word == "usemtl")
        return Keyword::kUseMaterial;
      if (word == "mtllib")
        return Keyword::kMaterialLib;
      break;
  }
  for (std::string_view other : kPassedOver)
    if (word == other)
      return Keyword::kPassedOver;
  return Keyword::kUnknown;
}

// The name of faces and lines before any "o" or "g" statement, and of a
// "g" statement without one.
inline constexpr const char* kDefaultGroup = "default";
inline constexpr const char* kDefaultMaterial = "default material";

// How much of a file the format check reads, and how many statements.
inline constexpr size_t kCheckBytes = 64 * 1024;
inline constexpr int32 kCheckStatements = 200;

// "Ns" runs from 0 to 1000; the scene's shininess from 0 to 128.
inline constexpr float kShininessScale = 128.0f / 1000.0f;

}  // namespace obj
