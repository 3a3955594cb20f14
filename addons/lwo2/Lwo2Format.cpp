#include "addons/lwo2/Lwo2Format.h"

namespace lwo2 {

namespace {

using V = FieldValue;
using E = FieldEffect;

// clang-format off
const SurfaceField kSurfaceFields[] = {
    {IffId("COLR"), V::Color, E::Color, "color: "},
    {IffId("DIFF"), V::Float, E::Diffuse, "diff: "},
    {IffId("LUMI"), V::Float, E::Luminosity, "lumi: "},
    {IffId("\x53\x50\x45\x43"), V::Float, E::Specular, "specular: "},  // the specular level
    {IffId("GLOS"), V::Float, E::Glossiness, "glossiness: "},
    {IffId("TRAN"), V::Float, E::Transparency, "tran: "},
    {IffId("SIDE"), V::UShort, E::None, "sides: "},
    {IffId("SMAN"), V::Float, E::None, "max smoothing angle: "},
};
// clang-format on

}  // namespace

const SurfaceField* FindSurfaceField(uint32 id)
{
  for (const SurfaceField& field : kSurfaceFields) {
    if (field.id == id)
      return &field;
  }
  return nullptr;
}

}  // namespace lwo2
