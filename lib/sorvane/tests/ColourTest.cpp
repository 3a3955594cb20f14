/*
 * Checks how colours convert between bytes and floats, and how clamping, grey levels, tolerance
 * comparison and arithmetic behave. Conversion to bytes drops the fraction and does not saturate,
 * so values outside 0 to 1 must be clamped first. Arithmetic leaves such values as they are. Eq is
 * strict: a difference equal to the tolerance fails.
 */
#include "SorvaneTestSupport.h"

#include <cmath>

TEST(Colours, ByteAndFloatForms)
{
  pSpectra s(pColor(255, 128, 0));
  EXPECT_FLOAT_EQ(s.r, 1.0f);
  EXPECT_FLOAT_EQ(s.g, 128 / 255.0f);
  EXPECT_FLOAT_EQ(s.b, 0);
  EXPECT_EQ(pColor(s), pColor(255, 128, 0));
  // 0.5 * 255 is 127.5, which is cut to 127, not rounded to 128.
  EXPECT_EQ(pColor(pSpectra(0.5f, 0.5f, 0.5f)), pColor(127, 127, 127));
  EXPECT_EQ(pColor(pSpectra(1, 0.999f, 0)), pColor(255, 254, 0));
  // No saturation: the low eight bits of the integer.
  EXPECT_EQ(pColor(pSpectra(2, -1.0f / 255, 0)), pColor(254, 255, 0));
  EXPECT_EQ(pColor4(pSpectra4(1, 0.5f, 0, 1)), pColor4(255, 127, 0, 255));
  pSpectra4 back(pColor4(0, 51, 102, 255));
  EXPECT_FLOAT_EQ(back.g, 0.2f);
  EXPECT_FLOAT_EQ(back.a, 1);
}

TEST(Colours, NonFiniteComponentBecomesZeroByte)
{
  EXPECT_EQ(pColor(pSpectra(NAN, INFINITY, 1e30f)), pColor(0, 0, 0));
}

TEST(Colours, Clamp)
{
  pSpectra s(-0.5f, 0.5f, 2.0f);
  s.Clamp(0, 1);
  EXPECT_EQ(s, pSpectra(0, 0.5f, 1));
  pSpectra4 s4(-1, 0.25f, 3, NAN);
  s4.Clamp(0, 1);
  // A NaN component clamps to the lower bound.
  EXPECT_EQ(s4, pSpectra4(0, 0.25f, 1, 0));
  pColor c(10, 100, 250);
  c.Clamp(20, 200);
  EXPECT_EQ(c, pColor(20, 100, 200));
}

TEST(Colours, GreyLevels)
{
  EXPECT_FLOAT_EQ(pSpectra(1, 1, 1).GreyLevel(), 1.0f);
  EXPECT_FLOAT_EQ(pSpectra(1, 0, 0).GreyLevel(), 0.39f);
  // The byte form falls short of the float one: white gives 253, not 255.
  EXPECT_EQ(pColor(255, 255, 255).GreyLevel(), 253);
  EXPECT_EQ(pColor(0, 255, 0).GreyLevel(), 126);
}

TEST(Colours, EqIsStrict)
{
  pColor a(10, 20, 30), b(10, 21, 30);
  EXPECT_FALSE(a.Eq(b, 1));
  EXPECT_TRUE(a.Eq(b, 1.5f));
  EXPECT_TRUE(b.Eq(a, 1.5f));
  EXPECT_FALSE(pSpectra(0, 0, 0).Eq(pSpectra(0, 0, 0), 0));
  EXPECT_TRUE(pSpectra4(0, 0, 0, 0).Eq(pSpectra4(0, 0, 0, 0.1f), 0.2f));
  EXPECT_FALSE(pColor4(1, 1, 1, 1).Eq(pColor4(1, 1, 1, 3), 2));
}

TEST(Colours, ArithmeticDoesNotClamp)
{
  pSpectra s(0.75f, 0.5f, 0.25f);
  pSpectra sum = s + s;
  EXPECT_EQ(sum, pSpectra(1.5f, 1, 0.5f));
  EXPECT_EQ(sum - s, s);
  EXPECT_EQ(s * 2, sum);
  EXPECT_EQ(sum / 2, s);
  pSpectra4 s4(1, 1, 1, 1);
  s4 *= 3;
  EXPECT_EQ(s4, pSpectra4(3, 3, 3, 3));
}
