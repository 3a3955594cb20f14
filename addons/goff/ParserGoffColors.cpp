// Materials from the colours of faces and vertices.
#include "addons/goff/ParserGoff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Of the ambient light a coloured face reflects, as of the light it faces.
constexpr float kAmbientShare = 0.2f;
// Faces coloured by their vertices are given the mean, in this many levels a
// channel, so that nearby means share a material.
constexpr uint32 kMeanLevels = 32;
constexpr int32 kMostMeanCorners = 256;

// 65536 / n rounded up, to divide a sum of n channels by n; and each
// channel value on its nearest level.
struct MeanTables {
  uint32 inverse[kMostMeanCorners + 1];
  uint8 level[256];
};

constexpr MeanTables MakeMeanTables()
{
  MeanTables t{};
  for (uint32 n = 1; n <= kMostMeanCorners; n++)
    t.inverse[n] = (65536 + n - 1) / n;
  for (uint32 v = 0; v < 256; v++)
    t.level[v] = uint8((v * (kMeanLevels - 1) + 127) / 255 * 255 / (kMeanLevels - 1));
  return t;
}

constexpr MeanTables kMeanTables = MakeMeanTables();
// The colour map's entries: hues a golden angle apart, so that nearby
// indices differ plainly.
constexpr float kMapSaturation = 0.6f;
constexpr float kMapValue = 0.9f;
constexpr float kGoldenTurn = 0.618034f;

float Channel(uint32 packed, int shift)
{
  return float((packed >> shift) & 0xFF) / 255.0f;
}

uint32 Byte(float v)
{
  // NaN gives 0.
  return v > 0.0f ? uint32(std::min(v, 1.0f) * 255.0f + 0.5f) : 0;
}

pSpectra FromHsv(float hue, float saturation, float value)
{
  float h = (hue - std::floor(hue)) * 6.0f;
  int sector = int(h) % 6;
  float f = h - std::floor(h);
  float p = value * (1 - saturation), q = value * (1 - saturation * f),
        t = value * (1 - saturation * (1 - f));
  switch (sector) {
    case 0:
      return pSpectra(value, t, p);
    case 1:
      return pSpectra(q, value, p);
    case 2:
      return pSpectra(p, value, t);
    case 3:
      return pSpectra(p, q, value);
    case 4:
      return pSpectra(t, p, value);
    default:
      return pSpectra(value, p, q);
  }
}

}  // namespace

uint32 ParserGoff::PackColor(const Color& color)
{
  // Only numbers beyond 1 ask whether they are all whole.
  bool beyondOne = false;
  for (int32 i = 0; i < color.count; i++)
    beyondOne = beyondOne || color.numbers[i] > 1.0f;
  bool whole = beyondOne;
  for (int32 i = 0; whole && i < color.count; i++) {
    float v = color.numbers[i];
    // Beyond 2^24 every float is whole; a NaN (binary colours) is not.
    whole = std::fabs(v) < 16777216.0f ? v == float(int32(v)) : !std::isnan(v);
  }
  float scale = whole ? 1.0f / 255.0f : 1.0f;
  float alpha = color.count > 3 ? color.numbers[3] * scale : 1.0f;
  return Byte(color.numbers[0] * scale) << 24 | Byte(color.numbers[1] * scale) << 16
         | Byte(color.numbers[2] * scale) << 8 | Byte(alpha);
}

// One number is an index into the colour map; three or four are a colour;
// two, or a negative index, are none.
pMaterial* ParserGoff::MaterialOf(const Color& color)
{
  if (color.count == 1) {
    float index = color.numbers[0];
    if (!(index >= 0.0f && index < 1e9f))
      return nullptr;
    return ColorMapMaterial(long(index));
  }
  if (color.count < 3)
    return nullptr;
  return MaterialOfKey(PackColor(color));
}

// The mean of the corners' colours; the colour itself when they share one.
// The sums run two channels to a word: up to kMostMeanCorners corners, no
// channel's sum reaches the next (a larger polygon takes its first corner's).
pMaterial* ParserGoff::MaterialOfVertices()
{
  const uint32* colors = fVertexColors.data();
  const int32* corners = fCorners.data();
  int32 count = int32(fCorners.size());
  uint32 first = colors[corners[0]];
  bool same = true;
  uint32 redBlue = 0, greenAlpha = 0;
  for (int32 i = 0; i < count; i++) {
    uint32 c = colors[corners[i]];
    same = same && c == first;
    redBlue += (c >> 8) & 0x00FF00FF;
    greenAlpha += c & 0x00FF00FF;
  }
  if (same || count > kMostMeanCorners)
    return MaterialOfKey(first);
  const MeanTables& t = kMeanTables;
  uint32 inverse = t.inverse[count];
  auto mean = [&](uint32 sum) {
    return uint32(t.level[std::min<uint32>(((sum + uint32(count) / 2) * inverse) >> 16, 255)]);
  };
  uint32 key = mean(redBlue >> 16) << 24 | mean(greenAlpha >> 16) << 16
               | mean(redBlue & 0xFFFF) << 8 | mean(greenAlpha & 0xFFFF);
  return MaterialOfKey(key);
}

// Neighbouring faces share colours (a strip's two kinds of triangles, two
// colours): the last two materials found are tried first.
pMaterial* ParserGoff::MaterialOfKey(uint32 key)
{
  if (fLastMaterials[0] != nullptr && key == fLastKeys[0])
    return fLastMaterials[0];
  if (fLastMaterials[1] != nullptr && key == fLastKeys[1]) {
    std::swap(fLastKeys[0], fLastKeys[1]);
    std::swap(fLastMaterials[0], fLastMaterials[1]);
    return fLastMaterials[0];
  }
  auto [entry, added] = fColors.try_emplace(key, nullptr);
  if (added)
    entry->second = ColorMaterial(key);
  fLastKeys[1] = fLastKeys[0];
  fLastMaterials[1] = fLastMaterials[0];
  fLastKeys[0] = key;
  fLastMaterials[0] = entry->second;
  return fLastMaterials[0];
}

pMaterial* ParserGoff::ColorMaterial(uint32 key)
{
  char name[32];
  std::snprintf(name, sizeof name, "material %d", int(scene->materials.CountItems()));
  pMaterial* m = NewMaterial(name);
  pSpectra rgb(Channel(key, 24), Channel(key, 16), Channel(key, 8));
  m->diffuse = rgb;
  m->ambient.Set(rgb.r * kAmbientShare, rgb.g * kAmbientShare, rgb.b * kAmbientShare);
  m->opacity = Channel(key, 0);
  return m;
}

pMaterial* ParserGoff::ColorMapMaterial(long index)
{
  auto found = fColorMap.find(index);
  if (found != fColorMap.end())
    return found->second;
  char name[40];
  std::snprintf(name, sizeof name, "colour map %ld", index);
  pMaterial* m = NewMaterial(name);
  pSpectra rgb = FromHsv(float(index) * kGoldenTurn, kMapSaturation, kMapValue);
  m->diffuse = rgb;
  m->ambient.Set(rgb.r * kAmbientShare, rgb.g * kAmbientShare, rgb.b * kAmbientShare);
  return fColorMap[index] = m;
}
