#pragma once

// The names the scene's items own: copies made with the C allocator and
// released with free. A null name is kept as the empty string.
class SorvaneString {
public:
  static char* Copy(const char* text);
};
