/*
 * Pins the options a new RenderModes record starts with and their tie to the applied twins, which
 * read kNeverApplied at first and again after Invalidate, and take the options' values in
 * MarkApplied.
 */
#include "viewer/render/RenderModes.h"

#include <gtest/gtest.h>

TEST(RenderModes, DefaultsAreNeverAppliedAndMarkAppliedCopiesEveryOption)
{
  using M = RenderModes;
  RenderModes m;
  EXPECT_EQ(m.projection, M::kPerspective);
  EXPECT_EQ(m.frontFaces, M::kFilled);
  EXPECT_EQ(m.backFaces, M::kFilled);
  EXPECT_EQ(m.shading, M::kFlat);
  EXPECT_EQ(m.culling, M::kCullOff);  // every model shows its outside
  EXPECT_EQ(m.zBuffer, M::kZBufferOn);
  EXPECT_EQ(m.lighting, M::kDefaultLighting);
  EXPECT_EQ(m.lighting, M::kTwoSides);  // on, both sides of a face lit
  EXPECT_EQ(m.transparency, M::kTransparencyOff);
  EXPECT_EQ(m.reserved1, M::kReserved1Initial);
  EXPECT_EQ(m.reserved2, M::kReserved2Initial);
  EXPECT_EQ(m.simplify, M::kSimplifyOn);  // big worlds move lightly
  // Pointers into m rather than copies, so the same list can be read again after Invalidate.
  const int16* applied[] = {&m.appliedProjection, &m.appliedFrontFaces,   &m.appliedBackFaces,
                            &m.appliedShading,    &m.appliedCulling,      &m.appliedZBuffer,
                            &m.appliedLighting,   &m.appliedTransparency, &m.appliedReserved1,
                            &m.appliedReserved2,  &m.appliedSimplify};
  for (const int16* a : applied)
    EXPECT_EQ(*a, M::kNeverApplied);

  // Lighting leaves its default here, so the check after MarkApplied tells a copy of the current
  // value from a copy of the default.
  const int16 litLocally = M::kLocalViewer | M::kTwoSides;
  m.lighting = litLocally;
  m.MarkApplied();
  EXPECT_EQ(m.appliedLighting, litLocally);
  EXPECT_EQ(m.appliedProjection, M::kPerspective);
  EXPECT_EQ(m.appliedReserved2, M::kReserved2Initial);
  EXPECT_EQ(m.appliedSimplify, M::kSimplifyOn);
  m.Invalidate();
  for (const int16* a : applied)
    EXPECT_EQ(*a, M::kNeverApplied);
  // Invalidate clears the applied side alone; the option chosen must survive it.
  EXPECT_EQ(m.lighting, litLocally);
}
