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

  bool IsIdentity() const
  {
    static const Matrix identity;
    return m == identity.m;
  }
};

}  // namespace gltf
