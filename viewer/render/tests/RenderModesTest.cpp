#include "viewer/render/RenderModes.h"

#include <gtest/gtest.h>

TEST(RenderModes, DefaultsAreNeverAppliedAndMarkAppliedCopiesEveryOption)
{
  RenderModes m;
  EXPECT_EQ(m.projection, 0x1001);
  EXPECT_EQ(m.frontFaces, 3);
  EXPECT_EQ(m.backFaces, 3);
  EXPECT_EQ(m.shading, 0x1301);
  EXPECT_EQ(m.culling, 0x1401);  // culling off: every model shows its outside
  EXPECT_EQ(m.zBuffer, 0x1502);
  EXPECT_EQ(m.lighting, 4);  // on, both sides of a face lit
  EXPECT_EQ(m.transparency, 0x1701);
  EXPECT_EQ(m.reserved1, 0x2001);
  EXPECT_EQ(m.reserved2, 0x2101);
  const int16* applied[] = {&m.appliedProjection, &m.appliedFrontFaces,   &m.appliedBackFaces,
                            &m.appliedShading,    &m.appliedCulling,      &m.appliedZBuffer,
                            &m.appliedLighting,   &m.appliedTransparency, &m.appliedReserved1,
                            &m.appliedReserved2};
  for (const int16* a : applied)
    EXPECT_EQ(*a, -1);

  m.lighting = 6;
  m.MarkApplied();
  EXPECT_EQ(m.appliedLighting, 6);
  EXPECT_EQ(m.appliedProjection, 0x1001);
  EXPECT_EQ(m.appliedReserved2, 0x2101);
  m.Invalidate();
  for (const int16* a : applied)
    EXPECT_EQ(*a, -1);
  EXPECT_EQ(m.lighting, 6);
}
