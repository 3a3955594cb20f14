#pragma once

class pColor;

// A working colour: three floats, nominally in [0, 1]. Arithmetic does not
// clamp. The default constructor leaves the components uninitialised.
class pSpectra {
public:
  float r, g, b;

  pSpectra() = default;
  pSpectra(float r, float g, float b);
  explicit pSpectra(const pColor& c);

  void Set(float r, float g, float b);
  void Set(const pSpectra& c);
  void Set(const pColor& c);

  bool Eq(const pSpectra& o, float tol) const;
  void Clamp(float min, float max);
  float GreyLevel() const;

  int operator==(const pSpectra& o) const;
  int operator!=(const pSpectra& o) const;

  pSpectra operator*(float f) const;
  pSpectra operator/(float f) const;
  pSpectra& operator*=(float f);
  pSpectra& operator/=(float f);
  pSpectra operator+(const pSpectra& o) const;
  pSpectra operator-(const pSpectra& o) const;
  pSpectra& operator+=(const pSpectra& o);
  pSpectra& operator-=(const pSpectra& o);

  // c limited to [min, max]; a NaN gives min.
  static float ComponentClamp(float c, float min, float max);
};
