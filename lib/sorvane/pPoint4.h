/*
 * Declares a position with a fourth component w, which matrix products carry along so that
 * translation and perspective fit in one matrix, until Perspective returns to three components.
 */
#pragma once

class pPoint3;
class pVector4;
class pMatrix4;

// A homogeneous position. The default constructor leaves the components
// uninitialised.
class pPoint4 {
public:
  float x, y, z, w;

  pPoint4() = default;
  pPoint4(float x, float y, float z, float w);

  pPoint4& operator=(const pVector4& v);
  void Set(float x, float y, float z, float w);
  void Clear();

  pPoint4 operator*(float f) const;
  pPoint4 operator/(float f) const;
  pPoint4& operator*=(float f);
  pPoint4& operator/=(float f);

  float operator*(const pPoint4& p) const;
  float operator*(const pVector4& v) const;
  // The result is not divided by w, so products can be chained and divided once at the end.
  pPoint4 operator*(const pMatrix4& m) const;
  pPoint4& operator*=(const pMatrix4& m);

  pPoint4 operator+(const pPoint4& p) const;
  pPoint4 operator+(const pVector4& v) const;
  pPoint4 operator-(const pPoint4& p) const;
  pPoint4 operator-(const pVector4& v) const;
  pPoint4& operator+=(const pPoint4& p);
  pPoint4& operator+=(const pVector4& v);
  pPoint4& operator-=(const pPoint4& p);
  pPoint4& operator-=(const pVector4& v);

  // Exact comparison of the four components, w included.
  int operator==(const pPoint4& p) const;
  int operator!=(const pPoint4& p) const;

  // (x/w, y/w, z/w), or (x, y, z) when w is 0.
  pPoint3 Perspective() const;
};
