#pragma once

#include "platform/support/SupportDefs.h"

#include <cstddef>

enum class StlForm { kNone, kBinary, kAscii };

// Which form the first bytes of a file of `size` bytes have, if any.
// ASCII: text that starts with "solid" and goes on with a facet or the end
// of the solid. Binary: a count that agrees with the size (whatever the
// header says, "solid" included), or, when it does not, bytes that are not
// text and whose first facets look like facets, so that a file cut short
// or with bytes after its facets is still read as the one it is. A start
// like ASCII's with a control character further on is a damaged ASCII file.
StlForm DetectStlForm(const unsigned char* head, size_t length, uint64 size);
