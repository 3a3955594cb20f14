/*
 * Finds fonts through fontconfig, renders glyphs with FreeType and caches them per face. Get hands
 * out a shared face without looking for its file; the first call that needs the font runs Open,
 * which tries once and remembers a failure. GlyphFor and Metrics go through SetSize, because
 * FreeType loads and measures at the size last set on the face. One recursive mutex covers this,
 * since the methods call each other while holding it.
 */
#include "platform/display/FontFace.h"

#include "platform/graphics/GraphicsDefs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include FT_FREETYPE_H

namespace platform {

namespace {

FT_Library library()
{
  // Set up once, on first use. A failure leaves nullptr, which Open treats like a missing font.
  static FT_Library instance = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0)
      lib = nullptr;
    return lib;
  }();
  return instance;
}

// The file fontconfig picks for the family, or empty when only a different
// family would do.
std::string find_font_file(const std::string& family, const std::string& style, int* index)
{
  if (!FcInit())
    return std::string();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!style.empty())
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  // fontconfig needs both substitutions before a match, to apply its configuration and fill in
  // missing properties.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match != nullptr) {
    FcChar8* path = nullptr;
    FcChar8* found = nullptr;
    // fontconfig offers the nearest font even when the family is not installed, so the name is
    // compared, ignoring case. The style is not compared: another style of the same family is
    // accepted.
    if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch
        && strcasecmp(reinterpret_cast<char*>(found), family.c_str()) == 0
        && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
      // Copied before FcPatternDestroy, since the string belongs to the pattern.
      file = reinterpret_cast<char*>(path);
      if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
        *index = 0;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

}  // namespace

std::recursive_mutex& FontFace::TextMutex()
{
  static std::recursive_mutex* mutex = new std::recursive_mutex;
  return *mutex;
}

std::shared_ptr<FontFace> FontFace::Get(const char* family, const char* style)
{
  std::lock_guard<std::recursive_mutex> guard(TextMutex());
  // Faces live as long as the process: fonts are few.
  static auto* faces = new std::vector<std::shared_ptr<FontFace>>;
  std::string wantedFamily = family != nullptr ? family : "";
  std::string wantedStyle = style != nullptr ? style : "";
  for (const auto& face : *faces) {
    // Names are compared exactly, so a difference in case makes a separate face. Null and empty
    // names count as the same.
    if (face->fFamily == wantedFamily && face->fStyle == wantedStyle)
      return face;
  }
  std::shared_ptr<FontFace> face(new FontFace(wantedFamily, wantedStyle));
  faces->push_back(face);
  return face;
}

FontFace::FontFace(const std::string& family, const std::string& style)
    : fFamily(family), fStyle(style)
{
}

FontFace::~FontFace()
{
  if (fFace != nullptr)
    FT_Done_Face(static_cast<FT_Face>(fFace));
}

bool FontFace::IsUsable()
{
  std::lock_guard<std::recursive_mutex> guard(TextMutex());
  return Open();
}

bool FontFace::Open()
{
  // Call with TextMutex held, as for SetSize.
  if (fTried)
    return fFace != nullptr;
  fTried = true;
  int index = 0;
  std::string file = find_font_file(fFamily, fStyle, &index);
  FT_Face face = nullptr;
  if (file.empty() || library() == nullptr
      || FT_New_Face(library(), file.c_str(), index, &face) != 0) {
    std::fprintf(stderr, "font '%s' '%s' not found: text in it is not drawn\n", fFamily.c_str(),
                 fStyle.c_str());
    return false;
  }
  fFace = face;
  return true;
}

bool FontFace::SetSize(float size)
{
  // Written as !(size > 0) so that NaN is refused too.
  if (!Open() || !(size > 0) || size > 1000)
    return false;
  if (size != fSize) {
    // FreeType takes 26.6 fixed point, hence the 64. At 72 dpi a point is a pixel, so size 12
    // gives an em of 12 pixels.
    if (FT_Set_Char_Size(static_cast<FT_Face>(fFace), 0, FT_F26Dot6(size * 64), 72, 72) != 0)
      return false;
    fSize = size;
  }
  return true;
}

const Glyph* FontFace::GlyphFor(uint32 codepoint, float size)
{
  std::lock_guard<std::recursive_mutex> guard(TextMutex());
  // The size in 64ths sits above the codepoint: 12.5 puts 800 in the upper half. Sizes that round
  // to the same 64th share one glyph.
  uint64 key = (uint64(std::lround(size * 64)) << 32) | codepoint;
  auto found = fGlyphs.find(key);
  if (found != fGlyphs.end())
    return &found->second;
  if (!SetSize(size))
    return nullptr;
  FT_Face face = static_cast<FT_Face>(fFace);
  Glyph glyph;
  // When loading fails, the empty glyph is cached with zero advance, so it is not tried again.
  if (FT_Load_Char(face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = int32(bitmap.width);
    glyph.height = int32(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = slot->advance.x / 64.0f;
    glyph.coverage.resize(size_t(glyph.width) * glyph.height);
    for (int32 row = 0; row < glyph.height; row++) {
      // Copied row by row because FreeType's pitch may exceed the width, while coverage is packed
      // without padding.
      std::memcpy(glyph.coverage.data() + size_t(row) * glyph.width,
                  bitmap.buffer + ptrdiff_t(row) * bitmap.pitch, glyph.width);
    }
  }
  // unordered_map keeps element addresses when it grows and no glyph is erased, so the pointer
  // stays valid as long as the face.
  return &fGlyphs.emplace(key, std::move(glyph)).first->second;
}

float FontFace::StringWidth(const char* text, int32 length, float size)
{
  std::lock_guard<std::recursive_mutex> guard(TextMutex());
  if (text == nullptr || !Open())
    return 0;
  // length counts bytes, not characters.
  const char* end = text + length;
  float width = 0;
  while (text < end) {
    const Glyph* glyph = GlyphFor(next_codepoint(&text, end), size);
    if (glyph != nullptr)
      width += glyph->advance;
  }
  return width;
}

void FontFace::Metrics(float size, font_height* height)
{
  std::lock_guard<std::recursive_mutex> guard(TextMutex());
  // Without a usable font, layout still gets a line height: size 10 yields ascent 8 and descent 2.
  if (!SetSize(size)) {
    *height = font_height{size * 0.8f, size * 0.2f, 0};
    return;
  }
  const FT_Size_Metrics& m = static_cast<FT_Face>(fFace)->size->metrics;
  height->ascent = m.ascender / 64.0f;
  // FreeType's descender is negative below the baseline, so it is negated here and added in the
  // leading.
  height->descent = -m.descender / 64.0f;
  height->leading = std::max(0.0f, (m.height - m.ascender + m.descender) / 64.0f);
}

uint32 next_codepoint(const char** text, const char* end)
{
  const uint8* p = reinterpret_cast<const uint8*>(*text);
  const uint8* stop = reinterpret_cast<const uint8*>(end);
  // Read without a check, so *text must lie before end.
  uint32 c = *p++;
  // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
  // character and is consumed alone.
  int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
  if (extra < 0) {
    *text = reinterpret_cast<const char*>(p);
    return 0xfffd;
  }
  // Keeps the payload bits of the lead byte. For E2 82 AC extra is 2 and the mask 0x0f, and c
  // grows from 0x2 to 0x82 to 0x20AC.
  c &= extra == 0 ? 0x7f : (0x3f >> extra);
  for (int i = 0; i < extra; i++) {
    // The offending byte is left unread, so it can start the next character.
    if (p >= stop || (*p & 0xc0) != 0x80) {
      *text = reinterpret_cast<const char*>(p);
      return 0xfffd;
    }
    c = (c << 6) | (*p++ & 0x3f);
  }
  *text = reinterpret_cast<const char*>(p);
  return c;
}

}  // namespace platform
