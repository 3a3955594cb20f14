/*
 * Maps the id of a SURF sub-chunk to how its value is read, where it is stored and how it is
 * traced. ParserLwo2 looks up each sub-chunk here and skips those without an entry.
 */
#include "addons/lwo2/Lwo2Format.h"

namespace lwo2 {

namespace {

using V = FieldValue;
using L = SurfaceLevels;

// clang-format off
const SurfaceField kSurfaceFields[] = {
    {IffId("COLR"), V::Color, nullptr, "color: "},
    {IffId("DIFF"), V::Float, &L::diffuse, "diff: "},
    {IffId("LUMI"), V::Float, &L::luminosity, "lumi: "},
    {IffId("\x53\x50\x45\x43"), V::Float, &L::specular, "specular: "},  // the specular level
    {IffId("GLOS"), V::Float, &L::glossiness, "glossiness: "},
    {IffId("TRAN"), V::Float, &L::transparency, "tran: "},
    {kSides, V::UShort, nullptr, "sides: "},
    {IffId("SMAN"), V::Float, nullptr, "max smoothing angle: "},
};
// clang-format on

}  // namespace

// The result points into the constant table, so callers may keep it and must not free it.
const SurfaceField* FindSurfaceField(uint32 id)
{
  for (const SurfaceField& field : kSurfaceFields) {
    if (field.id == id)
      return &field;
  }
  return nullptr;
}

}  // namespace lwo2
