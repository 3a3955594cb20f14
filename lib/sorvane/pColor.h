#pragma once

#include "platform/support/SupportDefs.h"

class pSpectra;

// The 8-bit form of a colour. The default constructor leaves the components
// uninitialised.
class pColor {
public:
  uint8 r, g, b;

  pColor() = default;
  pColor(uint8 r, uint8 g, uint8 b);
  explicit pColor(const pSpectra& c);

  void Set(uint8 r, uint8 g, uint8 b);
  void Set(const pColor& c);
  void Set(const pSpectra& c);

  bool Eq(const pColor& o, float tol) const;
  void Clamp(uint8 min, uint8 max);
  uint8 GreyLevel() const;

  int operator==(const pColor& o) const;
  int operator!=(const pColor& o) const;

  // A float component as a byte: ×255 truncated, keeping the low eight bits
  // of the integer (no saturation).
  static uint8 ByteOf(float c);
  static bool ByteEq(uint8 a, uint8 b, float tol);
  static uint8 ByteClamp(uint8 c, uint8 min, uint8 max);
};
