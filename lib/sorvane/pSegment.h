#pragma once

#include "platform/support/SupportDefs.h"

// A line segment between two points of an object's line-point list.
class pSegment {
public:
  int32 first;
  int32 second;

  pSegment() : first(-1), second(-1) {}
  pSegment(long a, long b) { SetTo(a, b); }

  void SetTo(long a, long b)
  {
    first = int32(a);
    second = int32(b);
  }

  int operator==(const pSegment& s) const { return first == s.first && second == s.second; }
  int operator!=(const pSegment& s) const { return !(*this == s); }
};
