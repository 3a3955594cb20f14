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
  bool whole = true, beyondOne = false;
  for (int32 i = 0; i < color.count; i++) {
    float v = color.numbers[i];
    whole = whole && v == std::floor(v);
    beyondOne = beyondOne || v > 1.0f;
  }
  float scale = whole && beyondOne ? 1.0f / 255.0f : 1.0f;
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
pMaterial* ParserGoff::MaterialOfVertices()
{
  const uint32* colors = fVertexColors.data();
  const int32* corners = fCorners.data();
  int32 count = int32(fCorners.size());
  uint32 key = colors[corners[0]];
  bool same = true;
  for (int32 i = 1; i < count; i++)
    same = same && colors[corners[i]] == key;
  if (!same) {
    uint32 sum[4] = {0, 0, 0, 0};
    for (int32 i = 0; i < count; i++) {
      uint32 c = colors[corners[i]];
      for (int k = 0; k < 4; k++)
        sum[k] += (c >> (24 - 8 * k)) & 0xFF;
    }
    float inverse = 1.0f / float(count);
    key = 0;
    for (int k = 0; k < 4; k++) {
      uint32 mean = uint32(float(sum[k]) * inverse + 0.5f);
      uint32 level = (mean * (kMeanLevels - 1) + 127) / 255;
      key |= (level * 255 / (kMeanLevels - 1)) << (24 - 8 * k);
    }
  }
  return MaterialOfKey(key);
}

// Faces of one colour come in runs: the last material found is tried first.
pMaterial* ParserGoff::MaterialOfKey(uint32 key)
{
  if (fLastMaterial != nullptr && key == fLastKey)
    return fLastMaterial;
  auto [entry, added] = fColors.try_emplace(key, nullptr);
  if (added)
    entry->second = ColorMaterial(key);
  fLastKey = key;
  fLastMaterial = entry->second;
  return fLastMaterial;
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
