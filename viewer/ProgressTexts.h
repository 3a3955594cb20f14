#pragma once

#include <string>

// The texts of a loader's progress row.

// Above 1024 bytes a second, kilobytes with two decimals: "  2.00 kb/s";
// below, whole bytes: "1024 b/s".
std::string FormatRate(float bytesPerSecond);

// Rounded to whole seconds: "" for none, "05 s", "01 min 05 s",
// "1 h 00 min 00 s".
std::string FormatTime(float seconds);

// "loading  50.0 %" or "processing 100.0 %".
std::string FormatBar(const char* phase, float fraction);
