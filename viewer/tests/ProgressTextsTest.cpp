/*
 * Checks the texts that describe a load's progress, comparing rates, times and bar labels
 * character by character, padding included.
 */
#include "viewer/ProgressTexts.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ProgressTexts, RatesInBytesUpToAKilobyteAndKilobytesAbove)
{
  // 1024 is still given in bytes, and 1536 / 1024 gives 1.50 kb/s. 999.9 is cut and not rounded
  // up, and infinity and NaN read as 0.
  const struct {
    float rate;
    const char* text;
  } cases[] = {
      {1024, "1024 b/s"},
      {2048, "  2.00 kb/s"},
      {999.9f, " 999 b/s"},
      {0, "   0 b/s"},
      {1536, "  1.50 kb/s"},
      {std::numeric_limits<float>::infinity(), "   0 b/s"},
      {std::numeric_limits<float>::quiet_NaN(), "   0 b/s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatRate(c.rate), c.text) << c.rate;
}

TEST(ProgressTexts, TimesRoundedToWholeSeconds)
{
  // 0.4 rounds to nothing and gives no text, as do negative times and NaN. 3725 is 3600 + 2 * 60 +
  // 5, and huge times stop at 24 hours.
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {0.4f, ""},
      {0.5f, "01 s"},
      {59.4f, "59 s"},
      {65, "01 min 05 s"},
      {3600, "1 h 00 min 00 s"},
      {3725, "1 h 02 min 05 s"},
      {-3, ""},
      {std::numeric_limits<float>::quiet_NaN(), ""},
      {1e30f, "24 h 00 min 00 s"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatTime(c.seconds), c.text) << c.seconds;
}

TEST(ProgressTexts, BarTextGivesThePhaseAndTheShareInAFieldOfFive)
{
  EXPECT_EQ(FormatBar("loading", 0.5f), "loading  50.0 %");
  EXPECT_EQ(FormatBar("processing", 1), "processing 100.0 %");
  EXPECT_EQ(FormatBar("processing", 0), "processing   0.0 %");
}
