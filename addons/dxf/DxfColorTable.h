#pragma once

#include "lib/sorvane/FloatColor.h"
#include "platform/support/SupportDefs.h"

// The 256 AutoCAD colour numbers as RGB: eight named colours and two greys,
// 24 hues in ten shades each, and six greys.
class DxfColorTable {
public:
  DxfColorTable();

  const pSpectra& operator[](uint8 index) const { return fColors[index]; }

private:
  static pSpectra Shade(int index);

  pSpectra fColors[256];
};
