#pragma once

#include "platform/support/SupportDefs.h"
#include "qev/QEVerrors.h"

#include <string>

namespace gltf {

// A fault of the file: where it lies (the byte offset in the model file of
// the element at fault) and what was expected and found. The parser turns
// it into the framework's error at that offset.
struct Error {
  uint64 offset;
  std::string text;
  int32 code = QEV_ERR_BAD_VALUE;
};

[[noreturn]] inline void Fail(uint64 offset, const std::string& text,
                              int32 code = QEV_ERR_BAD_VALUE)
{
  throw Error{offset, text, code};
}

}  // namespace gltf
