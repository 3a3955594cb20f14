#pragma once

#include "lib/sorvane/pVector4.h"

class pMatrix3;
class pVector3;

// A 4x4 matrix of rows X, Y, Z, W acting from the left on column vectors.
// As an affine transform its translation is the last column. The default
// constructor leaves the rows uninitialised.
class pMatrix4 {
public:
  pVector4 X, Y, Z, W;

  pMatrix4() = default;
  pMatrix4(const pVector4& x, const pVector4& y, const pVector4& z, const pVector4& w);
  explicit pMatrix4(const pMatrix3& m);
  // Rotation m followed by translation t.
  pMatrix4(const pMatrix3& m, const pVector3& t);

  void SetX(const pVector4& r) { X = r; }
  void SetY(const pVector4& r) { Y = r; }
  void SetZ(const pVector4& r) { Z = r; }
  void SetW(const pVector4& r) { W = r; }
  pVector4& GetX() { return X; }
  pVector4& GetY() { return Y; }
  pVector4& GetZ() { return Z; }
  pVector4& GetW() { return W; }
  const pVector4& GetX() const { return X; }
  const pVector4& GetY() const { return Y; }
  const pVector4& GetZ() const { return Z; }
  const pVector4& GetW() const { return W; }
  // Column setters: Set0 writes column 0, and so on.
  void Set0(const pVector4& c);
  void Set1(const pVector4& c);
  void Set2(const pVector4& c);
  void Set3(const pVector4& c);

  void Identity();
  void Transpose();

  pMatrix4 operator~() const;
  pMatrix4 operator-() const;
  pMatrix4 operator+(const pMatrix4& m) const;
  pMatrix4 operator-(const pMatrix4& m) const;
  pMatrix4& operator+=(const pMatrix4& m);
  pMatrix4& operator-=(const pMatrix4& m);
  pMatrix4 operator*(float f) const;
  pMatrix4 operator/(float f) const;
  pMatrix4& operator*=(float f);
  pMatrix4& operator/=(float f);
  // First this, then m: v * (A * B) == (v * A) * B.
  pMatrix4 operator*(const pMatrix4& m) const;
  pMatrix4& operator*=(const pMatrix4& m);

  void Scale(float a, float b, float c);
  void Scale(float a, float b, float c, float d);
  void Translate(float a, float b, float c);

  static pMatrix4 RotateX4(float s, float c);
  static pMatrix4 RotateY4(float s, float c);
  static pMatrix4 RotateZ4(float s, float c);

private:
  void SetColumn(int j, const pVector4& c);
  pVector4 Column(int j) const;
};

// The matrix applied to a point or a vector as a column vector:
// (v·X, v·Y, v·Z, v·W), of the type of v.
template <class V>
V operator*(const SorvaneTuple<V, 4>& v, const pMatrix4& m)
{
  return V(v * m.X, v * m.Y, v * m.Z, v * m.W);
}
template <class V>
V& operator*=(SorvaneTuple<V, 4>& v, const pMatrix4& m)
{
  return static_cast<V&>(v) = v * m;
}
