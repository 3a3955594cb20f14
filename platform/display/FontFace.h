#pragma once

#include "platform/support/SupportDefs.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct font_height;

namespace platform {

struct Glyph {
  std::vector<uint8> coverage;
  int32 width = 0;
  int32 height = 0;
  int32 left = 0;  // from the pen to the first column
  int32 top = 0;   // from the baseline up to the first row
  float advance = 0;
};

// A FreeType face found through fontconfig, opened on first use. FreeType is
// not thread-safe: every call takes TextMutex(), which callers also hold
// while they use the glyphs returned.
class FontFace {
public:
  // The shared face of that family and style (fontconfig names).
  static std::shared_ptr<FontFace> Get(const char* family, const char* style);
  static std::recursive_mutex& TextMutex();
  ~FontFace();

  const std::string& Family() const { return fFamily; }
  const std::string& Style() const { return fStyle; }
  // False (after a one-line message, once) when no font file was found.
  bool IsUsable();
  const Glyph* GlyphFor(uint32 codepoint, float size);
  float StringWidth(const char* text, int32 length, float size);
  void Metrics(float size, font_height* height);

private:
  FontFace(const std::string& family, const std::string& style);
  bool Open();
  bool SetSize(float size);

  std::string fFamily;
  std::string fStyle;
  void* fFace = nullptr;  // FT_Face, kept out of this header
  bool fTried = false;
  float fSize = -1;
  std::unordered_map<uint64, Glyph> fGlyphs;
};

// Decodes one UTF-8 character and advances; U+FFFD for malformed bytes.
uint32 next_codepoint(const char** text, const char* end);

}  // namespace platform
