/*
 * Holds the process-wide modifier state and supplies interface colours, either from a fixed
 * palette or as tints of a given colour. The modifier word is atomic, so one thread can set it
 * while others read it without a lock.
 */
#include "platform/graphics/InterfaceDefs.h"

#include "platform/graphics/Modifiers.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<uint32> sModifiers{0};

uint8 clamp_channel(float value)
{
  // The added half makes the truncating cast round to nearest. The clamp must come first, as
  // casting a float outside the range of uint8 is undefined.
  return uint8(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

}  // namespace

void platform::set_modifiers(uint32 modifiers)
{
  sModifiers.store(modifiers);
}

uint32 modifiers()
{
  return sModifiers.load();
}

rgb_color ui_color(color_which which)
{
  switch (which) {
    case B_PANEL_BACKGROUND_COLOR:
    case B_CONTROL_BACKGROUND_COLOR:
      return make_color(216, 216, 216);
    case B_MENU_BACKGROUND_COLOR:
      return make_color(219, 219, 219);
    case B_MENU_SELECTION_BACKGROUND_COLOR:
      return make_color(115, 120, 184);
    case B_MENU_SELECTED_ITEM_TEXT_COLOR:
    case B_DOCUMENT_BACKGROUND_COLOR:
    case B_SHINE_COLOR:
      return make_color(255, 255, 255);
    case B_WINDOW_TAB_COLOR:
      return make_color(255, 203, 0);
    case B_KEYBOARD_NAVIGATION_COLOR:
      return make_color(0, 0, 229);
    case B_DESKTOP_COLOR:
      return make_color(51, 102, 152);
    case B_CONTROL_HIGHLIGHT_COLOR:
      return make_color(102, 152, 203);
    case B_CONTROL_BORDER_COLOR:
    case B_SHADOW_COLOR:
    case B_MENU_ITEM_TEXT_COLOR:
    case B_PANEL_TEXT_COLOR:
    case B_CONTROL_TEXT_COLOR:
    case B_DOCUMENT_TEXT_COLOR:
      return make_color(0, 0, 0);
  }
  // Reached for values without a case above.
  return make_color(216, 216, 216);
}

// A tint of 1 keeps the colour, 0 gives white and 2 black. For a channel of 216, 0.5 gives 255 -
// 39 * 0.5 = 235.5, stored as 236, and 1.5 gives 108. Alpha is passed through.
rgb_color tint_color(rgb_color color, float tint)
{
  // Below 1 moves towards white, above 1 towards black.
  auto tint_channel = [tint](uint8 c) {
    if (tint < 1.0f)
      return clamp_channel(255.0f - (255.0f - c) * tint);
    return clamp_channel(c * (2.0f - tint));
  };
  return make_color(tint_channel(color.red), tint_channel(color.green), tint_channel(color.blue),
                    color.alpha);
}
