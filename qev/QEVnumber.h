#pragma once

#include "platform/support/SupportDefs.h"

// Locale-independent conversions of a whole text span, optional sign first.
// False when the span is not entirely a number or does not fit.
bool QEVparseInteger(const char* begin, const char* end, int64& value);
bool QEVparseDouble(const char* begin, const char* end, double& value);

// mantissa x 10^exponent when that is exactly representable after one
// correctly rounded operation (mantissa below 2^53, |exponent| at most 22).
inline bool QEVexactDouble(uint64 mantissa, int32 exponent, double& value)
{
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (mantissa >= (uint64(1) << 53) || exponent < -22 || exponent > 22)
    return false;
  double m = double(mantissa);
  value = exponent < 0 ? m / kPowers[-exponent] : m * kPowers[exponent];
  return true;
}
