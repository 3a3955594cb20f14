/*
 * Declares a three-float position whose operators take points, vectors and matrices; a product
 * with a point or vector is a dot product, and one with a matrix is a transformed point.
 */
#pragma once

// Forward declarations suffice for reference parameters and avoid a cycle, since the plane header
// includes this one.
class pVector3;
class pMatrix3;
class pLine;
class pPlane;

// A position. The default constructor leaves the components uninitialised.
class pPoint3 {
public:
  float x, y, z;

  pPoint3() = default;
  pPoint3(float x, float y, float z);

  pPoint3& operator=(const pVector3& v);
  void Set(float x, float y, float z);
  void Clear();

  pPoint3 operator*(float f) const;
  pPoint3 operator/(float f) const;
  pPoint3& operator*=(float f);
  pPoint3& operator/=(float f);

  float operator*(const pPoint3& p) const;
  float operator*(const pVector3& v) const;
  pPoint3 operator*(const pMatrix3& m) const;
  pPoint3& operator*=(const pMatrix3& m);

  pPoint3 operator+(const pPoint3& p) const;
  pPoint3 operator+(const pVector3& v) const;
  pPoint3 operator-(const pPoint3& p) const;
  pPoint3 operator-(const pVector3& v) const;
  pPoint3& operator+=(const pPoint3& p);
  pPoint3& operator+=(const pVector3& v);
  pPoint3& operator-=(const pPoint3& p);
  pPoint3& operator-=(const pVector3& v);

  // Exact float comparison; Eq takes a tolerance for computed positions.
  int operator==(const pPoint3& p) const;
  int operator!=(const pPoint3& p) const;

  pPoint3 ProjectXoY() const;
  pPoint3 ProjectYoZ() const;
  pPoint3 ProjectXoZ() const;
  pPoint3 MirrorXoY() const;
  pPoint3 MirrorYoZ() const;
  pPoint3 MirrorXoZ() const;

  // Project gives the perpendicular foot, Mirror the point as far beyond it.
  pPoint3 Project(const pLine& l) const;
  pPoint3 Project(const pPlane& pl) const;
  pPoint3 Mirror(const pLine& l) const;
  pPoint3 Mirror(const pPlane& pl) const;

  bool Eq(const pPoint3& o, float tol) const;
};
