#pragma once

#include "platform/support/SupportDefs.h"

// Locale-independent conversions of a whole text span, optional sign first.
// False when the span is not entirely a number or does not fit.
bool QEVparseInteger(const char* begin, const char* end, int64& value);
bool QEVparseDouble(const char* begin, const char* end, double& value);
