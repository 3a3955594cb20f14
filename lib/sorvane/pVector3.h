/*
 * Declares a plain three-float vector whose operators are chosen by operand type: a float scales,
 * a point or vector gives a dot product, and a matrix transforms. Points mix freely with vectors
 * in sums and differences, and the result is a vector.
 */
#pragma once

// Forward declarations are enough because both types appear here only as references; code that
// uses their members includes their headers.
class pPoint3;
class pMatrix3;

// A direction or displacement. The default constructor leaves the components
// uninitialised.
class pVector3 {
public:
  float x, y, z;

  pVector3() = default;
  pVector3(float x, float y, float z);
  // The vector from a to b.
  pVector3(const pPoint3& a, const pPoint3& b);

  // Taking a point, this does not replace the implicit copy assignment, which the compound
  // operators rely on.
  pVector3& operator=(const pPoint3& p);
  void Set(float x, float y, float z);
  void Set(const pPoint3& a, const pPoint3& b);
  void Clear();

  pVector3 operator*(float f) const;
  pVector3 operator/(float f) const;
  pVector3& operator*=(float f);
  pVector3& operator/=(float f);

  float operator*(const pPoint3& p) const;
  float operator*(const pVector3& v) const;
  pVector3 operator*(const pMatrix3& m) const;
  pVector3& operator*=(const pMatrix3& m);
  // The cross product. In C++ ^ binds more loosely than +, * and ==, so put it in parentheses
  // inside a larger expression.
  pVector3 operator^(const pVector3& v) const;

  pVector3 operator+(const pPoint3& p) const;
  pVector3 operator+(const pVector3& v) const;
  pVector3 operator-(const pPoint3& p) const;
  pVector3 operator-(const pVector3& v) const;
  pVector3& operator+=(const pPoint3& p);
  pVector3& operator+=(const pVector3& v);
  pVector3& operator-=(const pPoint3& p);
  pVector3& operator-=(const pVector3& v);

  int operator==(const pVector3& v) const;
  int operator!=(const pVector3& v) const;

  pVector3 ProjectXoY() const;
  pVector3 ProjectYoZ() const;
  pVector3 ProjectXoZ() const;
  pVector3 MirrorXoY() const;
  pVector3 MirrorYoZ() const;
  pVector3 MirrorXoZ() const;

  bool Eq(const pVector3& o, float tol) const;
  float Length2() const;
  float Length() const;
  // Divides by the length; the zero vector is left as it is.
  pVector3& Norm();
  bool Colinear(const pVector3& o, float tol) const;
  bool Orthogonal(const pVector3& o, float tol) const;
};
