#pragma once

#include "lib/sorvane/pPoint3.h"

#include <vector>

// An affine map of drawing coordinates, kept in double precision so that
// nested inserts far from the origin compose without losing the drawing.
class DxfTransform {
public:
  DxfTransform();  // the identity

  static DxfTransform Translation(double x, double y, double z);
  static DxfTransform Scaling(double x, double y, double z);
  static DxfTransform RotationZ(double radians);
  // From an entity's own coordinates to the world's, for the extrusion
  // direction (x, y, z), by the arbitrary-axis rule.
  static DxfTransform Ocs(double x, double y, double z);

  DxfTransform operator*(const DxfTransform& inner) const;
  pPoint3 Apply(const pPoint3& p) const;
  bool IsIdentity() const { return fIdentity; }

private:
  double fM[3][4];
  bool fIdentity;
};

// Curves as chains of points, fine enough to look round: at most 64
// segments to a full turn, at least 2 for any arc. Each appends the start
// and every following point up to the end.
namespace dxfcurve {

// A circular arc in the plane z from `start` turning by `sweep` radians
// (counter-clockwise when positive).
void Arc(std::vector<pPoint3>& out, double cx, double cy, double z, double radius, double start,
         double sweep);
// The points after `from` up to and including `to` of a polyline segment
// whose bulge is the tangent of a quarter of its arc's angle (0: straight).
void Bulge(std::vector<pPoint3>& out, pPoint3 from, pPoint3 to, double bulge);
// An ellipse arc: centre + cos(t) * major + sin(t) * minor for t from
// start to end (radians; end below start wraps once).
void Ellipse(std::vector<pPoint3>& out, const pPoint3& centre, const double major[3],
             const double minor[3], double start, double end);

}  // namespace dxfcurve
