#pragma once

#include "platform/graphics/GraphicsDefs.h"

#include <memory>

namespace platform {
class FontFace;
}

enum { B_FONT_FAMILY_LENGTH = 63, B_FONT_STYLE_LENGTH = 63 };
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// SetFont masks.
enum {
  B_FONT_FAMILY_AND_STYLE = 0x00000001,
  B_FONT_SIZE = 0x00000002,
  B_FONT_ALL = 0x000000ff,
};

// A family, a style and a size in pixels, rendered by FreeType. Faces are
// found through fontconfig; the plain font is DejaVu Sans.
class BFont {
public:
  // A copy of the plain font.
  BFont();
  BFont(const BFont& font);
  // A copy of the font, or with NULL the plain font's defaults.
  explicit BFont(const BFont* font);
  BFont& operator=(const BFont& font);
  ~BFont();

  // B_NAME_NOT_FOUND when fontconfig knows no such face.
  status_t SetFamilyAndStyle(const font_family family, const font_style style);
  void GetFamilyAndStyle(font_family* family, font_style* style) const;
  void SetSize(float size);
  float Size() const { return fSize; }

  float StringWidth(const char* string) const;
  float StringWidth(const char* string, int32 length) const;
  void GetHeight(font_height* height) const;

  bool operator==(const BFont& font) const;
  bool operator!=(const BFont& font) const { return !(*this == font); }

  // The face the font renders with, or NULL when none could be loaded.
  platform::FontFace* Face() const { return fFace.get(); }

  // A font of a face that is only looked up when first drawn.
  static BFont Lazy(const char* family, const char* style, float size);

private:
  std::shared_ptr<platform::FontFace> fFace;
  float fSize;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;
