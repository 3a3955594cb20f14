#include "WidgetTesting.h"

#include "platform/interface/ControlLook.h"
#include "platform/interface/View.h"

#include <string>

namespace {

using FitTextTest = WidgetTest;

// The longest prefix of whole characters that fits, then the ellipsis; a
// text far wider than the room (a message quoting a huge token) included.
TEST_F(FitTextTest, KeepsTheLongestPrefixOfWholeCharactersThatFits)
{
  BView* view = Add(new BView(BRect(0, 0, 99, 19), "text", B_FOLLOW_NONE, B_WILL_DRAW));
  const std::string ellipsis = "\xe2\x80\xa6";
  const std::string texts[] = {
      "short", "loading spheres.nff: line 11: expected a number", std::string(100000, '9'),
      "\xc3\xa9t\xc3\xa9 " + std::string(60, 'x') + "\xc3\xa9\xc3\xa9\xc3\xa9"};
  window->Lock();
  for (const std::string& text : texts) {
    for (float width : {0.0f, 30.0f, 120.0f, 1000.0f}) {
      SCOPED_TRACE(text.substr(0, 20) + " in " + std::to_string(width));
      std::string fitted = platform::fit_text(view, text.c_str(), width);
      if (view->StringWidth(text.c_str()) <= width) {
        EXPECT_EQ(fitted, text);
        continue;
      }
      ASSERT_GE(fitted.size(), ellipsis.size());
      ASSERT_EQ(fitted.substr(fitted.size() - ellipsis.size()), ellipsis);
      std::string kept = fitted.substr(0, fitted.size() - ellipsis.size());
      ASSERT_EQ(text.compare(0, kept.size(), kept), 0);
      // Never a cut inside a character.
      EXPECT_NE(uint8(text[kept.size()]) & 0xc0, 0x80);
      float room = width - view->StringWidth(ellipsis.c_str());
      EXPECT_LE(view->StringWidth(kept.c_str()), room > 0 ? room : 0);
      // One more character would not fit.
      size_t next = kept.size() + 1;
      while (next < text.size() && (uint8(text[next]) & 0xc0) == 0x80)
        next++;
      EXPECT_GT(view->StringWidth(text.substr(0, next).c_str()), room);
    }
  }
  window->Unlock();
}

}  // namespace
