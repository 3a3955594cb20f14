#pragma once

#include "platform/support/SupportDefs.h"

namespace platform {

// What modifiers() returns; the display keeps it in step with the keyboard.
void set_modifiers(uint32 modifiers);

}  // namespace platform
