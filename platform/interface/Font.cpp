/*
 * Describes a font as a shared face plus a size and passes measuring on to the face. Copies share
 * the face, so changing the family of one font replaces only its own pointer. The three global
 * fonts are created here, and default-constructed fonts copy the plain one.
 */
#include "platform/interface/Font.h"

#include "platform/display/FontFace.h"

#include <cstdio>
#include <cstring>

using platform::FontFace;

namespace {

const float kPlainSize = 10.0f;

const BFont& plain_font()
{
  // Never destroyed: views may draw during static destruction.
  static const BFont* font = new BFont(static_cast<const BFont*>(nullptr));
  // Built on first use, so a BFont made by another file's static initialiser works before
  // be_plain_font is set. It must use the pointer constructor: the default one calls back into
  // this function.
  return *font;
}

}  // namespace

BFont::BFont() : BFont(plain_font()) {}

BFont::BFont(const BFont& font) : fFace(font.fFace), fSize(font.fSize) {}

BFont::BFont(const BFont* font)
{
  if (font != nullptr) {
    fFace = font->fFace;
    fSize = font->fSize;
  } else {
    fFace = FontFace::Get("DejaVu Sans", "Book");
    fSize = kPlainSize;
  }
}

BFont& BFont::operator=(const BFont& font) = default;

BFont BFont::Lazy(const char* family, const char* style, float size)
{
  BFont font(static_cast<const BFont*>(nullptr));
  font.fFace = FontFace::Get(family, style);
  // SetSize ignores sizes outside its range, so a bad size leaves the plain size of 10.
  font.SetSize(size);
  return font;
}

BFont::~BFont() = default;

status_t BFont::SetFamilyAndStyle(const font_family family, const font_style style)
{
  if (family == nullptr)
    return B_BAD_VALUE;
  std::shared_ptr<FontFace> face = FontFace::Get(family, style);
  // On failure the font keeps the face it had.
  if (!face->IsUsable())
    return B_NAME_NOT_FOUND;
  fFace = face;
  return B_OK;
}

void BFont::GetFamilyAndStyle(font_family* family, font_style* style) const
{
  if (family != nullptr)
    std::snprintf(*family, sizeof(font_family), "%s", fFace ? fFace->Family().c_str() : "");
  if (style != nullptr)
    std::snprintf(*style, sizeof(font_style), "%s", fFace ? fFace->Style().c_str() : "");
}

void BFont::SetSize(float size)
{
  if (size > 0 && size <= 1000)
    fSize = size;
}

float BFont::StringWidth(const char* string) const
{
  return string == nullptr ? 0 : StringWidth(string, int32(std::strlen(string)));
}

float BFont::StringWidth(const char* string, int32 length) const
{
  if (string == nullptr || length <= 0 || !fFace)
    return 0;
  // strnlen stops at a terminator, so a length greater than the string's does not read past its
  // end.
  return fFace->StringWidth(string, int32(strnlen(string, size_t(length))), fSize);
}

void BFont::GetHeight(font_height* height) const
{
  if (height == nullptr)
    return;
  // Without a face the height is split 80 to 20: size 10 gives ascent 8 and descent 2.
  if (!fFace) {
    *height = font_height{fSize * 0.8f, fSize * 0.2f, 0};
    return;
  }
  fFace->Metrics(fSize, height);
}

bool BFont::operator==(const BFont& font) const
{
  return fFace == font.fFace && fSize == font.fSize;
}

const BFont* be_plain_font = &plain_font();
const BFont* be_bold_font = new BFont(BFont::Lazy("DejaVu Sans", "Bold", kPlainSize));
const BFont* be_fixed_font = new BFont(BFont::Lazy("DejaVu Sans Mono", "Book", kPlainSize));
