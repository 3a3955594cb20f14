/*
 * Converts text spans to numbers, accepting a span only if all of it is used.
 */
#include "qev/QEVnumber.h"

#include <charconv>
#include <limits>

bool QEVparseInteger(const char* begin, const char* end, int64& value)
{
  bool negative = false;
  if (begin < end && (*begin == '-' || *begin == '+'))
    negative = *begin++ == '-';
  if (begin == end)
    return false;
  uint64 magnitude = 0;
  const uint64 limit = negative ? uint64(std::numeric_limits<int64>::max()) + 1
                                : uint64(std::numeric_limits<int64>::max());
  for (const char* p = begin; p < end; p++) {
    // Characters below '0' wrap to large values, so one comparison rejects every non-digit.
    unsigned digit = unsigned(*p) - '0';
    // Tested before multiplying, so nothing overflows: after 922337203685477580 a final 8 fits
    // only with a minus sign.
    if (digit > 9 || magnitude > (limit - digit) / 10)
      return false;
    magnitude = magnitude * 10 + digit;
  }
  // Negated unsigned, because the smallest int64 has no positive counterpart.
  value = negative ? int64(0 - magnitude) : int64(magnitude);
  return true;
}

bool QEVparseDouble(const char* begin, const char* end, double& value)
{
  // from_chars does not accept a leading plus.
  if (begin < end && *begin == '+')
    begin++;
  if (begin == end || *begin == '+')
    return false;
  auto result = std::from_chars(begin, end, value, std::chars_format::general);
  return result.ec == std::errc() && result.ptr == end;
}
