#pragma once

#include "platform/support/SupportDefs.h"

// Sent by every control of the render options panel to its window, which
// hands it to the 3-D view. "mode" (int32) is the option group x 0x100; the
// view reads the new value back from the panel.
enum : uint32 {
  RENDER_MODE_CHANGED = 0x2773706D,  // 'spm
};

inline constexpr const char* kRenderModeField = "mode";
