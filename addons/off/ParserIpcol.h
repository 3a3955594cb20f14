#pragma once

#include "addons/off/AoffSubParser.h"

#include <array>
#include <unordered_map>

// Reads a colours file for the scene's first object. "C K" on the first line
// is the palette form: C colours become new materials and K material numbers
// follow, one per face; "C" alone is the per-face form: C colours, one per
// face, faces of one colour sharing a material.
class ParserIpcol : public AoffSubParser {
public:
  ParserIpcol(int32 bufferSize, QEVparser* parent, pScene* shared);

protected:
  int32 _Parse() override;

private:
  // Exact colours, -0 taken as 0, as pSpectra's == compares them.
  typedef std::array<uint32, 3> ColorKey;
  struct ColorKeyHash {
    size_t operator()(const ColorKey& key) const;
  };

  void ReadPalette(long colors, long faces);
  void ReadFaceColors(long colors);
  pSpectra ReadColor();
  void SetFaceMaterial(long face, long material);
  long MaterialFor(const pSpectra& color);
  static ColorKey KeyOf(const pSpectra& color);

  std::unordered_map<ColorKey, long, ColorKeyHash> fByColor;
  long fDropped = 0;
};
