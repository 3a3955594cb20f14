#include "addons/stl/StlColors.h"

#include <cstring>

namespace {

const int32 kColorBytes = 4;  // red, green, blue, alpha

// Where `word` starts in the header at or after `from`, with `bytes` more
// bytes after it inside the header; -1 when nowhere.
int32 Find(const unsigned char* header, int32 from, const char* word, int32 bytes)
{
  int32 n = int32(std::strlen(word));
  for (int32 at = from; at + n + bytes <= stl::kHeaderSize; at++)
    if (std::memcmp(header + at, word, size_t(n)) == 0)
      return at;
  return -1;
}

// The alpha byte is not read: writers pad it with a blank as often as they
// give it, and a part is opaque.
pSpectra ByteColor(const unsigned char* p)
{
  return pSpectra(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
}

}  // namespace

StlColors::StlColors(const unsigned char* header)
{
  int32 color = Find(header, 0, stl::kHeaderColor, kColorBytes);
  if (color < 0)
    return;
  fMagics = true;
  fHasPartColor = true;
  int32 at = color + int32(std::strlen(stl::kHeaderColor));
  fDiffuse = ByteColor(header + at);
  int32 material = Find(header, at + kColorBytes, stl::kHeaderMaterial, 3 * kColorBytes);
  if (material < 0)
    return;
  fHasPartMaterial = true;
  at = material + int32(std::strlen(stl::kHeaderMaterial));
  fDiffuse = ByteColor(header + at);
  fSpecular = ByteColor(header + at + kColorBytes);
  fAmbient = ByteColor(header + at + 2 * kColorBytes);
}

pSpectra StlColors::Color(int32 key) const
{
  const float top = float(stl::kColorLevels - 1);
  float low = float(key & 31) / top;
  float middle = float((key >> 5) & 31) / top;
  float high = float((key >> 10) & 31) / top;
  return fMagics ? pSpectra(low, middle, high) : pSpectra(high, middle, low);
}
