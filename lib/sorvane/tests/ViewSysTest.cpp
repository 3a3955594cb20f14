/*
 * Checks the viewing frame: the eye from, the target to, the axes u, v and n, and the matrices
 * built from them. In the default and rotated frames n points from the eye to the target, and the
 * eye lies at to - distance * n. Changing the frame does not show in the matrix until BuildMatrix
 * or BuildMatrix2 is called.
 */
#include "SorvaneTestSupport.h"

#include <cmath>

TEST(ViewSys, DefaultFrameAndMatrix)
{
  pViewSys view;
  EXPECT_EQ(view.distance, 1.5f);
  EXPECT_EQ(view.to, pPoint3(0, 0, 0));
  EXPECT_EQ(view.from, pPoint3(0, 0, -1.5f));
  EXPECT_EQ(view.u, pVector3(1, 0, 0));
  EXPECT_EQ(view.v, pVector3(0, 1, 0));
  EXPECT_EQ(view.n, pVector3(0, 0, 1));
  view.BuildMatrix();
  // Translation sits in elements 12 to 14, and its z is the dot product of the eye with n, here
  // -1.5.
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -1.5f, 1};
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(view.GetMatrix()[i], expected[i]) << i;
}

TEST(ViewSys, MatrixLayouts)
{
  pViewSys view;
  view.SetTo(pPoint3(1, 2, -3), pPoint3(1, 2, 5), 0);
  // These axes are neither unit length nor at right angles; nine different numbers show which one
  // lands in which cell, and the builders take them as they are.
  view.u.Set(1, 2, 3);
  view.v.Set(4, 5, 6);
  view.n.Set(7, 8, 9);
  view.BuildMatrix();
  // The last group is the eye (1, 2, -3) dotted with u, v and n, which gives -4 each time.
  const float gl[16] = {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 1 + 4 - 9, 4 + 10 - 18, 7 + 16 - 27, 1};
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(view.matrix[i], gl[i]) << i;
  view.BuildMatrix2();
  // The same numbers transposed: the axes form the rows and the -4s stand at the ends of the first
  // three.
  const float rows[16] = {1, 2, 3, -4, 4, 5, 6, -4, 7, 8, 9, -4, 0, 0, 0, 1};
  for (int i = 0; i < 16; i++)
    EXPECT_EQ(view.matrix[i], rows[i]) << i;
}

TEST(ViewSys, ZoomKeepsFrame)
{
  pViewSys view;
  // The amount is added to the distance, 1.5 + 0.5 = 2, and the eye backs away along n.
  view.Zoom(0.5f);
  EXPECT_EQ(view.from, pPoint3(0, 0, -2.0f));
  EXPECT_EQ(view.n, pVector3(0, 0, 1));
  EXPECT_EQ(view.distance, 2.0f);
}

TEST(ViewSys, RotateOrbitsTheTarget)
{
  pViewSys view;
  view.RotateV(float(M_PI / 2));
  ExpectNear(view.n, 1, 0, 0);
  ExpectNear(view.v, 0, 1, 0);
  ExpectNear(view.u, 0, 0, -1);
  // After the quarter turn n is (1, 0, 0), so the eye is at -1.5 * n.
  ExpectNear(view.from, -1.5f, 0, 0);

  pViewSys tilted;
  tilted.RotateU(float(M_PI / 2));
  ExpectNear(tilted.n, 0, -1, 0);
  ExpectNear(tilted.from, 0, 1.5f, 0);
  // A roll about the line of sight turns u and v but leaves n and the eye's direction alone.
  tilted.RotateN(0.3f);
  ExpectNear(tilted.n, 0, -1, 0);
  EXPECT_NEAR(tilted.u * tilted.v, 0, 1e-6f);
  EXPECT_NEAR(tilted.u.Length(), 1, 1e-6f);
}

TEST(ViewSys, SetToPutsEyeOnTheZAxis)
{
  pViewSys view;
  // The first argument places the eye at z = -2; the view then turns towards the target, which
  // need not lie on the axis.
  view.SetTo(2, pPoint3(1, 0, 0));
  EXPECT_EQ(view.from, pPoint3(0, 0, -2));
  pVector3 towards(pPoint3(0, 0, -2), pPoint3(1, 0, 0));
  towards.Norm();
  ExpectNear(view.n, towards.x, towards.y, towards.z);
  EXPECT_NEAR(view.v * view.n, 0, 1e-6f);
  EXPECT_NEAR(view.v.Length(), 1, 1e-6f);
}

TEST(ViewSys, EyeAndTargetWithRoll)
{
  pViewSys view;
  view.SetTo(pPoint3(0, 0, -4), pPoint3(0, 0, 0), float(M_PI / 2));
  EXPECT_EQ(view.distance, 4.0f);
  // A quarter roll takes v from (0, 1, 0) to (-1, 0, 0), and u moves to where v was.
  ExpectNear(view.v, -1, 0, 0);
  ExpectNear(view.u, 0, 1, 0);
}

TEST(ViewSys, DegenerateFramesStayFinite)
{
  pViewSys view;
  // Eye and target coincide, so no direction can be derived and the default axes are expected.
  view.SetTo(0, pPoint3(0, 0, 0));
  EXPECT_EQ(view.n, pVector3(0, 0, 1));
  EXPECT_EQ(view.v, pVector3(0, 1, 0));
  // Looking straight along y leaves no sideways part of the y axis to build v from; unit length is
  // all that is asked.
  view.SetTo(pPoint3(0, -3, 0), pPoint3(0, 2, 0), 0);
  EXPECT_EQ(view.n, pVector3(0, 1, 0));
  EXPECT_NEAR(view.v.Length(), 1, 1e-6f);
  EXPECT_NEAR(view.u.Length(), 1, 1e-6f);
}
