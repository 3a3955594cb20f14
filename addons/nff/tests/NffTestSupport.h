#pragma once

#include "addons/contract/testing/ReaderHarness.h"

#include <string>

namespace nfftest {

// The viewpoint block every NFF file starts with.
inline const std::string kViewpoint =
    "v\nfrom 0 0 5\nat 0 0 0\nup 0 1 0\nangle 45\nhither 1\nresolution 64 48\n";

}  // namespace nfftest
