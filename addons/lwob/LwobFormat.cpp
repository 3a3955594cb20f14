/*
 * Holds the table of surface sub-chunks known to the LWOB reader and looks an id up in it. A row
 * ties an id to the type of its value, to the material property it affects, if it has one, and to
 * the labels for printing it. Values of several parts have one label for each part, and the labels
 * of names end in an opening quote. A new sub-chunk of an existing value type needs only a new
 * row.
 */
#include "addons/lwob/LwobFormat.h"

namespace lwob {

namespace {

using V = FieldValue;
using E = FieldEffect;

// clang-format off
const SurfaceField kSurfaceFields[] = {
    {"COLR", false, V::Color, E::Diffuse, {"color: "}},
    {"FLAG", false, V::UShort, E::None, {"flags: "}},
    {"LUMI", false, V::Level, E::None, {"lumi: "}},
    {"DIFF", false, V::Level, E::None, {"diff: "}},
    {{0x53, 0x50, 0x45, 0x43}, false, V::Level, E::Specular, {"specular: "}},  // the specular level
    {"REFL", false, V::Level, E::None, {"refl: "}},
    {"TRAN", false, V::Level, E::Opacity, {"tran: "}},
    {"VLUM", false, V::Float, E::None, {"vlum: "}},
    {"VDIF", false, V::Float, E::None, {"vdif: "}},
    {"VSPC", false, V::Float, E::Specular, {"vspc: "}},
    {"VRFL", false, V::Float, E::None, {"vrfl: "}},
    {"VTRN", false, V::Float, E::Opacity, {"vtrn: "}},
    {"GLOS", false, V::Short, E::None, {"glosiness: "}},
    {"RFLT", false, V::Short, E::None, {"reflectMode: "}},
    {"RIMG", false, V::Name, E::None, {"reflect image: '"}},
    {"RSAN", false, V::Float, E::None, {"seam angle: "}},
    {"RIND", false, V::Float, E::None, {"refractive index: "}},
    {"EDGE", false, V::Float, E::None, {"edge transparency threshold: "}},
    {"SMAN", false, V::Float, E::None, {"max smoothing angle: "}},
    {"CTEX", false, V::Name, E::None, {"ctex: '"}},
    {"DTEX", false, V::Name, E::None, {"dtex: '"}},
    {"STEX", false, V::Name, E::None, {"stex: '"}},
    {"RTEX", false, V::Name, E::None, {"rtex: '"}},
    {"TTEX", false, V::Name, E::None, {"ttex: '"}},
    {"LTEX", false, V::Name, E::None, {"ltex: '"}},
    {"BTEX", false, V::Name, E::None, {"btex: '"}},
    {"TFLG", false, V::UShort, E::None, {"texture flags: "}},
    {"TSIZ", false, V::Point, E::None, {"texture size: "}},
    {"TCTR", false, V::Point, E::None, {"texture center: "}},
    {"TFAL", false, V::Point, E::None, {"texture falloff: "}},
    {"TVEL", false, V::Point, E::None, {"texture velocity: "}},
    {"TCLR", false, V::Color, E::None, {"texture color: "}},
    {"TVAL", false, V::Level, E::None, {"texture value: "}},
    {"TAMP", false, V::Float, E::None, {"texture amplitude: "}},
    {"TFP", true, V::Float, E::None, {"tfp "}},
    {"TIP", true, V::Short, E::None, {"tip "}},
    {"TSP", true, V::Float, E::None, {"tsp "}},
    {"TFRQ", false, V::Short, E::None, {"freq: "}},
    {"TIMG", false, V::Name, E::None, {"timg: '"}},
    {"TALP", false, V::Name, E::None, {"talp: '"}},
    {"TWRP", false, V::Shorts2, E::None, {"width wrap: ", ", height wrap: "}},
    {"TAAS", false, V::Float, E::None, {"antialiasing strength: "}},
    {"SHDR", false, V::Name, E::None, {"shader: '"}},
    {"SDAT", false, V::Bytes, E::None, {"shader data: "}},
    {"IMSQ", false, V::Shorts3, E::None, {"seq options, offset: ", ", flags: ", ", loop length: "}},
    {"FLYR", false, V::Longs2, E::None, {"flyer clip, begin: ", ", end: "}},
    {"IMCC", false, V::Shorts3, E::None,
     {"color cycle options, sycle speed: ", ", low index: ", ", high index: "}},
};
// clang-format on

bool Matches(const SurfaceField& field, uint32 id)
{
  // Numbered fields have three-letter ids, and the mask drops the fourth byte on both sides, so
  // TFP matches TFP0 as well as TFP1. Other ids must agree in all four bytes.
  uint32 mask = field.numbered ? 0xFFFFFF00u : 0xFFFFFFFFu;
  // Packs the first character into the highest byte, so COLR becomes 0x434F4C52. The uint8 casts
  // keep a signed char from spreading its sign into the bytes above.
  uint32 fieldId = uint32(uint8(field.id[0])) << 24 | uint32(uint8(field.id[1])) << 16
                   | uint32(uint8(field.id[2])) << 8 | uint32(uint8(field.id[3]));
  return (fieldId & mask) == (id & mask);
}

}  // namespace

// Searches in table order and returns the first match. The pointer leads into a static table, so
// it stays valid and the caller must not free it.
const SurfaceField* FindSurfaceField(uint32 id)
{
  for (const SurfaceField& field : kSurfaceFields) {
    if (Matches(field, id))
      return &field;
  }
  // An id without a row is no error here; callers must test for null before they read the field.
  return nullptr;
}

}  // namespace lwob
