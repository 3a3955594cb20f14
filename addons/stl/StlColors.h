#pragma once

#include "addons/stl/StlFormat.h"
#include "lib/sorvane/FloatColor.h"

// The two conventions for colour in a binary file's attribute words.
// VisCAM and SolidView: bit 15 set marks a colour, red in bits 10 to 14,
// green in 5 to 9, blue in 0 to 4. Materialise Magics, told by "COLOR=" in
// the header: the header gives the part's colour (and with "MATERIAL=" its
// diffuse, specular and ambient colours), bit 15 set means the part's
// colour, and the fields run the other way, red in bits 0 to 4.
class StlColors {
public:
  explicit StlColors(const unsigned char* header);

  bool IsMagics() const { return fMagics; }
  // The facet's own colour as a 15-bit key, or -1 for the part's colour.
  // A word of 0 is what plain writers put there: the part's colour in
  // either convention.
  int32 Key(uint16 attribute) const
  {
    bool flagged = (attribute & stl::kColorFlag) != 0;
    if (attribute == 0 || flagged == fMagics)
      return -1;
    return attribute & stl::kColorMask;
  }
  pSpectra Color(int32 key) const;

  // What the header says of the part (Magics only).
  bool HasPartColor() const { return fHasPartColor; }
  bool HasPartMaterial() const { return fHasPartMaterial; }
  const pSpectra& PartDiffuse() const { return fDiffuse; }
  const pSpectra& PartSpecular() const { return fSpecular; }
  const pSpectra& PartAmbient() const { return fAmbient; }

private:
  bool fMagics = false;
  bool fHasPartColor = false;
  bool fHasPartMaterial = false;
  pSpectra fDiffuse{0.0f, 0.0f, 0.0f};
  pSpectra fSpecular{0.0f, 0.0f, 0.0f};
  pSpectra fAmbient{0.0f, 0.0f, 0.0f};
};
