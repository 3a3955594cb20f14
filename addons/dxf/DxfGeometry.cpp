/*
 * Builds affine transforms in double precision and turns arcs, bulged polyline segments and
 * ellipse arcs into chains of points. Factories start from the identity and fill in what differs;
 * operator* composes them and Apply rounds to float only on the finished sum. The identity flag
 * must agree with the matrix, since composing and applying both skip the arithmetic when it is
 * set. Curve functions append to the caller's vector, taking their step count from the sweep.
 */
#include "addons/dxf/DxfGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

const double kTurn = 2.0 * M_PI;
const int kStepsPerTurn = 64;

int Steps(double sweep)
{
  // A quarter turn gives ceil(0.25 * 64) = 16 steps. Clamping before the cast keeps an oversized
  // sweep within int's range.
  double steps = std::ceil(std::fabs(sweep) / kTurn * kStepsPerTurn);
  return int(std::clamp(steps, 2.0, double(kStepsPerTurn)));
}

void Normalize(double v[3])
{
  // A zero vector stays zero instead of being divided by its length.
  double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0) {
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
  }
}

void Cross(const double a[3], const double b[3], double out[3])
{
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

}  // namespace

DxfTransform::DxfTransform() : fM{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, fIdentity(true) {}

DxfTransform DxfTransform::Translation(double x, double y, double z)
{
  DxfTransform t;
  t.fM[0][3] = x;
  t.fM[1][3] = y;
  t.fM[2][3] = z;
  t.fIdentity = x == 0 && y == 0 && z == 0;
  return t;
}

DxfTransform DxfTransform::Scaling(double x, double y, double z)
{
  DxfTransform t;
  t.fM[0][0] = x;
  t.fM[1][1] = y;
  t.fM[2][2] = z;
  t.fIdentity = x == 1 && y == 1 && z == 1;
  return t;
}

DxfTransform DxfTransform::RotationZ(double radians)
{
  DxfTransform t;
  if (radians == 0)
    return t;
  double c = std::cos(radians), s = std::sin(radians);
  t.fM[0][0] = c;
  t.fM[0][1] = -s;
  t.fM[1][0] = s;
  t.fM[1][1] = c;
  t.fIdentity = false;
  return t;
}

DxfTransform DxfTransform::Ocs(double x, double y, double z)
{
  double n[3] = {x, y, z};
  Normalize(n);
  DxfTransform t;
  bool finite = std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]);
  if (!finite || (n[0] == 0 && n[1] == 0 && n[2] >= 0))
    return t;  // the world's own axes, or no direction at all
  // Near the world's z axis the x axis comes from the world's y, else from z.
  const double worldY[3] = {0, 1, 0}, worldZ[3] = {0, 0, 1};
  double ax[3], ay[3];
  bool nearZ = std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64;
  Cross(nearZ ? worldY : worldZ, n, ax);
  // The product of two unit vectors is shorter than one unless they are perpendicular, so without
  // this the axes would scale the drawing. For (0, 0, -1) x becomes (-1, 0, 0) and y stays (0, 1,
  // 0).
  Normalize(ax);
  Cross(n, ax, ay);
  Normalize(ay);
  for (int row = 0; row < 3; row++) {
    t.fM[row][0] = ax[row];
    t.fM[row][1] = ay[row];
    t.fM[row][2] = n[row];
  }
  t.fIdentity = false;
  return t;
}

DxfTransform DxfTransform::operator*(const DxfTransform& inner) const
{
  if (fIdentity)
    return inner;
  if (inner.fIdentity)
    return *this;
  DxfTransform t;
  for (int row = 0; row < 3; row++) {
    for (int column = 0; column < 4; column++) {
      // The inner map is applied first; the last column also takes the outer offset, as if both
      // had a fourth row 0 0 0 1. Translation(10, 0, 0) * Scaling(2, 2, 2) takes x = 1 to 12, the
      // reverse order to 22.
      double sum = column == 3 ? fM[row][3] : 0.0;
      for (int k = 0; k < 3; k++)
        sum += fM[row][k] * inner.fM[k][column];
      t.fM[row][column] = sum;
    }
  }
  // Not tested against the identity: two maps that cancel out still report false, which costs only
  // the shortcut.
  t.fIdentity = false;
  return t;
}

pPoint3 DxfTransform::Apply(const pPoint3& p) const
{
  if (fIdentity)
    return p;
  double v[3];
  for (int row = 0; row < 3; row++)
    v[row] = fM[row][0] * p.x + fM[row][1] * p.y + fM[row][2] * p.z + fM[row][3];
  return pPoint3(float(v[0]), float(v[1]), float(v[2]));
}

namespace dxfcurve {

void Arc(std::vector<pPoint3>& out, double cx, double cy, double z, double radius, double start,
         double sweep)
{
  int steps = Steps(sweep);
  for (int i = 0; i <= steps; i++) {
    // Each angle is computed from the start, so rounding does not build up along the arc.
    double a = start + sweep * i / steps;
    out.emplace_back(float(cx + radius * std::cos(a)), float(cy + radius * std::sin(a)), float(z));
  }
}

void Bulge(std::vector<pPoint3>& out, pPoint3 from, pPoint3 to, double bulge)
{
  double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
  double chord = std::sqrt(dx * dx + dy * dy);
  if (bulge == 0 || !std::isfinite(bulge) || chord == 0) {
    out.push_back(to);
    return;
  }
  // From (0, 0) to (2, 0) with bulge 0.4142 the sweep is a quarter turn, h is 1, the centre (1, 1)
  // and the radius 1.414. Past half a turn the tangent changes sign and the centre crosses the
  // chord.
  double sweep = 4.0 * std::atan(bulge);
  // The centre lies off the chord's middle, to its left for a turn to the left.
  double h = chord / 2 / std::tan(sweep / 2);
  double cx = (from.x + to.x) / 2.0 - h * dy / chord;
  double cy = (from.y + to.y) / 2.0 + h * dx / chord;
  double radius = std::hypot(from.x - cx, from.y - cy);
  double start = std::atan2(from.y - cy, from.x - cx);
  size_t first = out.size();
  Arc(out, cx, cy, from.z, radius, start, sweep);
  out.erase(out.begin() + long(first));  // the start is the chain's last point already
  // The exact end replaces the computed one, so the next segment joins without a rounding gap.
  out.back() = to;
}

void Ellipse(std::vector<pPoint3>& out, const pPoint3& centre, const double major[3],
             const double minor[3], double start, double end)
{
  double sweep = end - start;
  // Equal angles give a full turn; 270 to 90 degrees gives -180 + 360 = 180.
  if (sweep <= 0)
    sweep += kTurn;
  sweep = std::min(sweep, kTurn);
  int steps = Steps(sweep);
  for (int i = 0; i <= steps; i++) {
    double t = start + sweep * i / steps;
    double c = std::cos(t), s = std::sin(t);
    out.emplace_back(float(centre.x + c * major[0] + s * minor[0]),
                     float(centre.y + c * major[1] + s * minor[1]),
                     float(centre.z + c * major[2] + s * minor[2]));
  }
}

}  // namespace dxfcurve
