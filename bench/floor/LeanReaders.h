#pragma once

#include "bench/floor/LeanScene.h"

#include <string>

namespace floorbench {

// Whether the format is text (its floor converts numbers) or binary (its
// floor copies the bytes).
bool IsText(const std::string& format);

// The floor of a format: every number of the text converted with
// std::from_chars, or the bytes copied; returns a sum so that none of the
// work can be left out.
double ReadAndConvert(const std::string& format, const std::string& data);

// Parses the generated file of the format into the scene, as our reader
// would build it (one mesh per object, vertices joined where our reader
// joins them); false for a format without a lean load.
bool LeanLoad(const std::string& format, const std::string& data, LeanScene& scene);

}  // namespace floorbench
