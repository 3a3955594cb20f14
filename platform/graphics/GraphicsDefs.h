#pragma once

#include "platform/support/SupportDefs.h"

struct rgb_color {
  uint8 red;
  uint8 green;
  uint8 blue;
  uint8 alpha;

  bool operator==(const rgb_color& c) const
  {
    return red == c.red && green == c.green && blue == c.blue && alpha == c.alpha;
  }
  bool operator!=(const rgb_color& c) const { return !(*this == c); }
};

constexpr rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255)
{
  return rgb_color{red, green, blue, alpha};
}

// A font's extent above and below the base line, and the gap between lines.
struct font_height {
  float ascent;
  float descent;
  float leading;
};

// A view with this view colour is not erased before it draws.
const rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};
const rgb_color B_TRANSPARENT_32_BIT = B_TRANSPARENT_COLOR;

// An 8 x 8 bit pattern: set bits take the high colour, clear bits the low.
struct pattern {
  uint8 data[8];
};

const pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
const pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
const pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

enum drawing_mode {
  B_OP_COPY,
  B_OP_OVER,
  B_OP_ERASE,
  B_OP_INVERT,
  B_OP_ADD,
  B_OP_SUBTRACT,
  B_OP_BLEND,
  B_OP_MIN,
  B_OP_MAX,
  B_OP_SELECT,
  B_OP_ALPHA,
};

enum color_space {
  B_NO_COLOR_SPACE = 0,
  B_RGB32 = 0x0008,
  B_RGBA32 = 0x2008,
};
