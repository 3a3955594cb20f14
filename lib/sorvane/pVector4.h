#pragma once

class pPoint4;
class pVector3;
class pMatrix4;

// A homogeneous vector, also a row of a pMatrix4. The default constructor
// leaves the components uninitialised.
class pVector4 {
public:
  float x, y, z, w;

  pVector4() = default;
  pVector4(float x, float y, float z, float w);
  // The vector from a to b over all four components.
  pVector4(const pPoint4& a, const pPoint4& b);

  pVector4& operator=(const pPoint4& p);
  void Set(float x, float y, float z, float w);
  void Set(const pPoint4& a, const pPoint4& b);
  void Clear();

  pVector4 operator*(float f) const;
  pVector4 operator/(float f) const;
  pVector4& operator*=(float f);
  pVector4& operator/=(float f);

  float operator*(const pPoint4& p) const;
  float operator*(const pVector4& v) const;
  pVector4 operator*(const pMatrix4& m) const;
  pVector4& operator*=(const pMatrix4& m);

  pVector4 operator+(const pPoint4& p) const;
  pVector4 operator+(const pVector4& v) const;
  pVector4 operator-(const pPoint4& p) const;
  pVector4 operator-(const pVector4& v) const;
  pVector4& operator+=(const pPoint4& p);
  pVector4& operator+=(const pVector4& v);
  pVector4& operator-=(const pPoint4& p);
  pVector4& operator-=(const pVector4& v);

  int operator==(const pVector4& v) const;
  int operator!=(const pVector4& v) const;

  float Length2() const;
  float Length() const;
  // Divides by the length; the zero vector is left as it is.
  pVector4& Norm();
  // (x/w, y/w, z/w), or (x, y, z) when w is 0.
  pVector3 Perspective() const;
};
