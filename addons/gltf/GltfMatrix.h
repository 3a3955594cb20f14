#pragma once

#include <array>

namespace gltf {

// A node's transform, column-major as glTF writes it, in double so that
// deep hierarchies keep their precision.
struct Matrix {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  double operator()(int row, int column) const { return m[size_t(column * 4 + row)]; }

  Matrix operator*(const Matrix& o) const
  {
    Matrix r;
    for (int column = 0; column < 4; column++)
      for (int row = 0; row < 4; row++) {
        double sum = 0;
        for (int k = 0; k < 4; k++)
          sum += (*this)(row, k) * o(k, column);
        r.m[size_t(column * 4 + row)] = sum;
      }
    return r;
  }

  // The point p moved by the transform (w taken as 1), or the direction
  // (w taken as 0).
  void Point(const double p[3], double out[3]) const
  {
    for (int row = 0; row < 3; row++)
      out[row] = (*this)(row, 0) * p[0] + (*this)(row, 1) * p[1] + (*this)(row, 2) * p[2]
                 + (*this)(row, 3);
  }
  void Direction(const double d[3], double out[3]) const
  {
    for (int row = 0; row < 3; row++)
      out[row] = (*this)(row, 0) * d[0] + (*this)(row, 1) * d[1] + (*this)(row, 2) * d[2];
  }

  // Of the upper 3 x 3: negative when the transform mirrors, which turns
  // faces over.
  double Determinant() const
  {
    const Matrix& a = *this;
    return a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1))
           - a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0))
           + a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
  }

  // What turns normals as the transform turns surfaces: the inverse
  // transpose of the upper 3 x 3, up to a positive factor (the cofactors,
  // turned over with a mirroring transform). Its directions want
  // normalising.
  Matrix Normals() const
  {
    const Matrix& a = *this;
    double sign = Determinant() < 0 ? -1 : 1;
    Matrix r;
    for (int row = 0; row < 3; row++)
      for (int column = 0; column < 3; column++) {
        int r0 = (row + 1) % 3, r1 = (row + 2) % 3, c0 = (column + 1) % 3, c1 = (column + 2) % 3;
        r.m[size_t(column * 4 + row)] = sign * (a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0));
      }
    return r;
  }

  bool IsIdentity() const
  {
    static const Matrix identity;
    return m == identity.m;
  }
};

}  // namespace gltf
