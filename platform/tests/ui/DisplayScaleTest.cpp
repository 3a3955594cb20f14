// The display scale the desktop asks for.
#include "platform/display/DisplayScale.h"

#include <gtest/gtest.h>

// The first usable value wins, in the order velurn, gdk, Xft.dpi; with none the scale is 1.
// Unusable ones are passed over: "0" and "1.5" fall through to 192 dpi, giving 2.
TEST(DisplayScale, TheDesktopsWordInOrder)
{
  // Dpi is divided by 96 and rounded: 144 is 1.5 and gives 2, 120 is 1.25 and gives 1.
  const struct {
    const char* velurn;
    const char* gdk;
    const char* resources;
    int32 scale;
  } cases[] = {
      {nullptr, nullptr, "", 1},
      {"2", "3", "Xft.dpi:\t288\n", 2},
      {nullptr, "3", "Xft.dpi:\t96\n", 3},
      {nullptr, nullptr, "Xcursor.size:\t24\nXft.dpi:\t192\n", 2},
      {nullptr, nullptr, "Xft.dpi:\t144\n", 2},
      {nullptr, nullptr, "Xft.dpi:\t120\n", 1},
      {nullptr, nullptr, "Xft.dpi:\t9600\n", 1},
      {nullptr, nullptr, "Xft.dpi:\tlots\n", 1},
      {nullptr, nullptr, "MyXft.dpi:\t192\n", 1},
      {"0", "1.5", "Xft.dpi:\t192\n", 2},
      {"9", nullptr, "", 1},
      {"2x", "", "", 1},
      {"", "4", "", 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::scale_from(c.velurn, c.gdk, c.resources), c.scale)
        << (c.velurn ? c.velurn : "-") << " " << (c.gdk ? c.gdk : "-") << " " << c.resources;
}
