#pragma once

#include "lib/sorvane/pVector3.h"

// A 3x3 matrix of rows X, Y, Z acting from the left on column vectors:
// v * M is M·v. The default constructor leaves the rows uninitialised.
class pMatrix3 {
public:
  pVector3 X, Y, Z;

  pMatrix3() = default;
  pMatrix3(const pVector3& x, const pVector3& y, const pVector3& z);

  void SetX(const pVector3& r) { X = r; }
  void SetY(const pVector3& r) { Y = r; }
  void SetZ(const pVector3& r) { Z = r; }
  pVector3& GetX() { return X; }
  pVector3& GetY() { return Y; }
  pVector3& GetZ() { return Z; }
  const pVector3& GetX() const { return X; }
  const pVector3& GetY() const { return Y; }
  const pVector3& GetZ() const { return Z; }
  // Column setters: Set0 writes column 0, and so on.
  void Set0(const pVector3& c);
  void Set1(const pVector3& c);
  void Set2(const pVector3& c);

  void Identity();
  void Transpose();

  pMatrix3 operator~() const;
  pMatrix3 operator-() const;
  pMatrix3 operator+(const pMatrix3& m) const;
  pMatrix3 operator-(const pMatrix3& m) const;
  pMatrix3& operator+=(const pMatrix3& m);
  pMatrix3& operator-=(const pMatrix3& m);
  pMatrix3 operator*(float f) const;
  pMatrix3 operator/(float f) const;
  pMatrix3& operator*=(float f);
  pMatrix3& operator/=(float f);
  // First this, then m: v * (A * B) == (v * A) * B.
  pMatrix3 operator*(const pMatrix3& m) const;
  pMatrix3& operator*=(const pMatrix3& m);

  void Scale(float a, float b);
  void Scale(float a, float b, float c);
  void Translate(float a, float b);

  // Rotations take the sine and the cosine of the angle, sine first.
  static pMatrix3 RotateX(float s, float c);
  static pMatrix3 RotateY(float s, float c);
  static pMatrix3 RotateZ(float s, float c);
  // The rotation taking the direction of v onto +Z; v must not be zero.
  static pMatrix3 RotateToZ(const pVector3& v);

private:
  void SetColumn(int j, const pVector3& c);
  pVector3 Column(int j) const;
};

// The matrix applied to a point or a vector as a column vector:
// (v·X, v·Y, v·Z), of the type of v.
template <class V>
V operator*(const SorvaneTuple<V, 3>& v, const pMatrix3& m)
{
  return V(v * m.X, v * m.Y, v * m.Z);
}
template <class V>
V& operator*=(SorvaneTuple<V, 3>& v, const pMatrix3& m)
{
  return static_cast<V&>(v) = v * m;
}
