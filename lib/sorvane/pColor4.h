#pragma once

#include "platform/support/SupportDefs.h"

class pSpectra4;

// The 8-bit form of a colour with alpha. The default constructor leaves the
// components uninitialised.
class pColor4 {
public:
  uint8 r, g, b, a;

  pColor4() = default;
  pColor4(uint8 r, uint8 g, uint8 b, uint8 a);
  explicit pColor4(const pSpectra4& c);

  void Set(uint8 r, uint8 g, uint8 b, uint8 a);
  void Set(const pColor4& c);
  void Set(const pSpectra4& c);

  bool Eq(const pColor4& o, float tol) const;
  void Clamp(uint8 min, uint8 max);

  int operator==(const pColor4& o) const;
  int operator!=(const pColor4& o) const;
};
