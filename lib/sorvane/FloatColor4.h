/*
 * Declares a four-float colour value that is converted from pColor4 and combined component by
 * component; pColor4 is only forward-declared, as references to it need no definition.
 */
#pragma once

class pColor4;

// A working colour with alpha. The default constructor leaves the components
// uninitialised.
class pSpectra4 {
public:
  float r, g, b, a;

  pSpectra4() = default;
  pSpectra4(float r, float g, float b, float a);
  // Explicit, so a pColor4 is not turned into floats unnoticed in a call or comparison.
  explicit pSpectra4(const pColor4& c);

  void Set(float r, float g, float b, float a);
  void Set(const pSpectra4& c);
  void Set(const pColor4& c);

  bool Eq(const pSpectra4& o, float tol) const;
  void Clamp(float min, float max);

  int operator==(const pSpectra4& o) const;
  int operator!=(const pSpectra4& o) const;

  pSpectra4 operator*(float f) const;
  pSpectra4 operator/(float f) const;
  pSpectra4& operator*=(float f);
  pSpectra4& operator/=(float f);
  pSpectra4 operator+(const pSpectra4& o) const;
  pSpectra4 operator-(const pSpectra4& o) const;
  pSpectra4& operator+=(const pSpectra4& o);
  pSpectra4& operator-=(const pSpectra4& o);
};
