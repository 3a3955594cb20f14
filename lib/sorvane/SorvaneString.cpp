/*
 * Copies a name onto the C heap, throwing bad_alloc when strdup fails.
 */
#include "lib/sorvane/SorvaneString.h"

#include <cstdlib>
#include <cstring>
#include <new>

char* SorvaneString::Copy(const char* text)
{
  char* copy = strdup(text != nullptr ? text : "");
  if (copy == nullptr)
    throw std::bad_alloc();
  return copy;
}
