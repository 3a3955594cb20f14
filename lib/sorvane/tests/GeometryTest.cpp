/*
 * Checks the arithmetic of points, vectors and matrices, and the geometric queries on lines,
 * planes, boxes, spheres and spin volumes that rest on it. The tests share no state: they build
 * their own values, and hold the profiles that GenerateSpinDesc hands over in unique_ptrs. Inputs
 * are mostly small numbers that a float holds exactly, so results can be compared with ==, while
 * ExpectNear serves where rounding may come in. Rules about operand types and available members
 * are checked by static_assert, so breaking one stops the build instead of failing a test.
 */
#include "SorvaneTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

TEST(Points, ClearGivesZerosAndTexPointOne)
{
  pPoint3 p(1, 2, 3);
  p.Clear();
  EXPECT_EQ(p, pPoint3(0, 0, 0));
  pTexPoint t(5, 6, 7, 8);
  t.Clear();
  EXPECT_EQ(t, pTexPoint(0, 0, 0, 1));
  EXPECT_NE(t, pTexPoint(0, 0, 0, 0));
}

// A difference must be below the tolerance, not equal to it: 1.5 against 1 differs by 0.5, which
// passes at 0.6 and fails at 0.5. Hence a tolerance of 0 refuses even identical points. A NaN
// component fails at whatever tolerance, because comparisons with NaN are false.
TEST(Points, EqIsStrictAndEqualityExact)
{
  pPoint3 a(1, 2, 3), b(1, 2, 3);
  EXPECT_FALSE(a.Eq(b, 0));
  EXPECT_EQ(a == b, 1);
  EXPECT_TRUE(a.Eq(pPoint3(1.5f, 2, 3), 0.6f));
  EXPECT_FALSE(a.Eq(pPoint3(1.5f, 2, 3), 0.5f));
  EXPECT_FALSE(a.Eq(pPoint3(NAN, 2, 3), 10));
  // nextafter gives the closest float above 3, the smallest difference that exact comparison has
  // to notice.
  EXPECT_EQ(a != pPoint3(1, 2, std::nextafter(3.0f, 4.0f)), 1);
}

TEST(Points, ArithmeticAcrossPointsAndVectors)
{
  pPoint3 p(1, 2, 3);
  pVector3 v(4, 5, 6);
  EXPECT_EQ(p + v, pPoint3(5, 7, 9));
  EXPECT_EQ(v - p, pVector3(3, 3, 3));
  EXPECT_FLOAT_EQ(p * v, 32);
  EXPECT_FLOAT_EQ(v * v, 77);
  EXPECT_EQ(p * 2, pPoint3(2, 4, 6));
  EXPECT_EQ(v / 2, pVector3(2, 2.5f, 3));
  // Built from two points, a vector is the second minus the first: (0, 0, 0) - (1, 2, 3).
  EXPECT_EQ(pVector3(p, pPoint3(0, 0, 0)), pVector3(-1, -2, -3));
  pPoint3 q;
  q = v;
  EXPECT_EQ(q, pPoint3(4, 5, 6));
  q += p;
  EXPECT_EQ(q, pPoint3(5, 7, 9));
  EXPECT_EQ(p.MirrorXoZ(), pPoint3(1, -2, 3));
  EXPECT_EQ(p.ProjectYoZ(), pPoint3(0, 2, 3));
}

TEST(Vectors, CrossLengthAndNorm)
{
  EXPECT_EQ(pVector3(1, 0, 0) ^ pVector3(0, 1, 0), pVector3(0, 0, 1));
  EXPECT_EQ(pVector3(0, 1, 0) ^ pVector3(1, 0, 0), pVector3(0, 0, -1));
  pVector3 v(3, 0, 4);
  EXPECT_FLOAT_EQ(v.Length2(), 25);
  EXPECT_FLOAT_EQ(v.Length(), 5);
  v.Norm();
  ExpectNear(v, 0.6f, 0, 0.8f);
}

// Dividing by a length of 0 would give NaN components, and these would fail the comparison because
// NaN equals nothing.
TEST(Vectors, NormOfZeroStaysZero)
{
  pVector3 zero(0, 0, 0);
  zero.Norm();
  EXPECT_EQ(zero, pVector3(0, 0, 0));
  pVector4 zero4(0, 0, 0, 0);
  zero4.Norm();
  EXPECT_EQ(zero4, pVector4(0, 0, 0, 0));
}

TEST(Vectors, ColinearAndOrthogonal)
{
  pVector3 a(1, 2, 3);
  // The ratio is 2 / 1 = 2, and 2 * 2 - 4 and 2 * 3 - 6 are both 0. With 7 as the last component
  // the second difference is -1.
  EXPECT_TRUE(a.Colinear(pVector3(2, 4, 6), 1e-5f));
  EXPECT_FALSE(a.Colinear(pVector3(2, 4, 7), 1e-5f));
  // The ratio is taken on x: with x 0 it is never finite.
  EXPECT_FALSE(pVector3(0, 1, 0).Colinear(pVector3(0, 1, 0), 1));
  // Here the ratio is 0 / 0, a NaN, so even a tolerance of 1 does not help.
  EXPECT_FALSE(pVector3(0, 0, 0).Colinear(pVector3(0, 0, 0), 1));
  // The dot product is 1 * 3 + 2 * 0 + 3 * -1 = 0.
  EXPECT_TRUE(a.Orthogonal(pVector3(3, 0, -1), 1e-5f));
  EXPECT_FALSE(a.Orthogonal(pVector3(1, 0, 0), 1e-5f));
}

TEST(Homogeneous, PerspectiveDividesUnlessWIsZero)
{
  EXPECT_EQ(pPoint4(2, 4, 6, 2).Perspective(), pPoint3(1, 2, 3));
  EXPECT_EQ(pPoint4(2, 4, 6, 0).Perspective(), pPoint3(2, 4, 6));
  EXPECT_EQ(pVector4(2, 4, 6, 2).Perspective(), pVector3(1, 2, 3));
  EXPECT_FLOAT_EQ(pVector4(1, 1, 1, 1).Length(), 2);
  EXPECT_FLOAT_EQ(pPoint4(1, 2, 3, 4) * pVector4(1, 1, 1, 1), 10);
}

// Unlike Perspective, the operators treat w as a plain fourth component. The chain on q gives (4,
// 3, 2, 1) - (1, 2, 3, 4) = (3, 1, -1, -3), then doubles it.
TEST(Homogeneous, ArithmeticTakesInW)
{
  pPoint4 p(1, 2, 3, 4);
  pVector4 v(4, 3, 2, 1);
  EXPECT_EQ(p + v, pPoint4(5, 5, 5, 5));
  EXPECT_EQ(v - p, pVector4(3, 1, -1, -3));
  EXPECT_EQ(p * 2, pPoint4(2, 4, 6, 8));
  EXPECT_EQ(v / 2, pVector4(2, 1.5f, 1, 0.5f));
  EXPECT_EQ(pVector4(p, pPoint4(0, 0, 0, 0)), pVector4(-1, -2, -3, -4));
  EXPECT_NE(p, pPoint4(1, 2, 3, 5));
  pPoint4 q;
  q = v;
  q -= p;
  q *= 2;
  EXPECT_EQ(q, pPoint4(6, 2, -2, -6));
  EXPECT_FLOAT_EQ(v.Length2(), 30);
}

// A sum of products begins with the first product, not with 0, so that a
// negative zero stays negative as the traces print it.
TEST(Vectors, DotKeepsTheSignOfZero)
{
  // Each product is -1 * 0 = -0, and -0 + -0 stays -0, whereas 0 + -0 is +0. Since -0 == +0,
  // EXPECT_EQ could not tell them apart; signbit can.
  EXPECT_TRUE(std::signbit(pVector3(-1, -1, -1) * pPoint3(0, 0, 0)));
  EXPECT_TRUE(std::signbit(pPoint4(-1, -1, -1, -1) * pVector4(0, 0, 0, 0)));
}

// The operators keep the types of the left operand, and each family has
// only the members it had.
template <class T>
concept HasEq = requires(T t)
{
  // The expression is checked for validity and never run. A member that exists but is not
  // accessible makes it invalid too, so a base class member that is not made public counts as
  // absent.
  t.Eq(t, 1.0f);
};
template <class T>
concept HasLength = requires(T t)
{
  t.Length();
};
template <class T>
concept HasProjections = requires(T t)
{
  t.ProjectXoY();
};
// decltype does not evaluate its operand, so the uninitialised components of these temporaries are
// never read.
static_assert(std::is_same_v<decltype(pPoint3() + pVector3()), pPoint3>);
static_assert(std::is_same_v<decltype(pVector3() - pPoint3()), pVector3>);
static_assert(std::is_same_v<decltype(pPoint3() * pVector3()), float>);
static_assert(std::is_same_v<decltype(pPoint3() * pMatrix3()), pPoint3>);
static_assert(std::is_same_v<decltype(pVector4() * pMatrix4()), pVector4>);
static_assert(std::is_same_v<decltype(pPoint4().Perspective()), pPoint3>);
static_assert(HasEq<pPoint3> && HasEq<pVector3> && !HasEq<pPoint4> && !HasEq<pVector4>);
static_assert(
    HasLength<pVector3> && HasLength<pVector4> && !HasLength<pPoint3> && !HasLength<pPoint4>);
static_assert(HasProjections<pVector3> && !HasProjections<pPoint4>);
// Four floats and nothing more: a virtual function or an extra field in the point would break the
// size, and a user-written copy in the vector would break the trivial copying.
static_assert(sizeof(pPoint4) == 4 * sizeof(float) && std::is_trivially_copyable_v<pVector4>);

struct Doubles {
  double v[3];
};

// The shape of a reader's code: a point made of a file's doubles, read back
// as doubles, in a function of its own as the optimiser sees it.
[[gnu::noinline]] void RoundTrip(const Doubles& in, double out[3])
{
  // The narrowing to float must really happen. If the doubles were passed straight through, out
  // would hold 0.1 itself and not the nearest float, and the exact comparison in the test below
  // would fail.
  pPoint3 p(float(in.v[0]), float(in.v[1]), float(in.v[2]));
  double back[3] = {p.x, p.y, p.z};
  std::memcpy(out, back, sizeof back);
}

TEST(Points, ComponentsMadeOfDoublesAreFloats)
{
  Doubles in{{0.1, 0.2, 0.3}};
  double out[3];
  RoundTrip(in, out);
  for (int i = 0; i < 3; i++)
    EXPECT_EQ(out[i], double(float(in.v[i]))) << i;
}

TEST(Points, ProjectAndMirrorOnLineAndPlane)
{
  // The direction has length 5 on purpose: the projection must not depend on it.
  pLine xAxis(pPoint3(0, 0, 0), pVector3(5, 0, 0));
  pPoint3 p(2, 3, 0);
  EXPECT_EQ(p.Project(xAxis), pPoint3(2, 0, 0));
  EXPECT_EQ(p.Mirror(xAxis), pPoint3(2, -3, 0));
  // The plane is y = 1. Projecting (2, 3, 0) sets y to 1, and mirroring takes it as far below the
  // plane as it was above: 2 * 1 - 3 = -1.
  pPlane floor(pPoint3(0, 1, 0), pVector3(0, 2, 0));
  ExpectNear(p.Project(floor), 2, 1, 0);
  ExpectNear(p.Mirror(floor), 2, -1, 0);
}

TEST(Matrices, TransposeAndIdentity)
{
  pMatrix3 id;
  id.Identity();
  pMatrix3 t = ~id;
  EXPECT_EQ(t.X, id.X);
  EXPECT_EQ(t.Y, id.Y);
  EXPECT_EQ(t.Z, id.Z);
  pMatrix3 m(pVector3(1, 2, 3), pVector3(4, 5, 6), pVector3(7, 8, 9));
  pMatrix3 mt = ~m;
  EXPECT_EQ(mt.X, pVector3(1, 4, 7));
  EXPECT_EQ(m.X, pVector3(1, 2, 3));
  pMatrix3 back = ~mt;
  EXPECT_EQ(back.Z, m.Z);
  // Set1 writes the second column, counting from 0: one component goes to each row, so X becomes
  // (1, -1, 3) and Z becomes (7, -3, 9). The transposes taken earlier are separate matrices.
  m.Set1(pVector3(-1, -2, -3));
  EXPECT_EQ(m.X, pVector3(1, -1, 3));
  EXPECT_EQ(m.Z, pVector3(7, -3, 9));
}

TEST(Matrices, ColumnSettersWriteOneColumnOfEveryRow)
{
  // Member pointers let one loop run the four setters, with the index in this table equal to the
  // column that the setter has to write.
  void (pMatrix4::*setters[])(const pVector4&) = {&pMatrix4::Set0, &pMatrix4::Set1, &pMatrix4::Set2,
                                                  &pMatrix4::Set3};
  for (int j = 0; j < 4; j++) {
    pMatrix4 m;
    m.Identity();
    (m.*setters[j])(pVector4(5, 6, 7, 8));
    // Transposing turns columns into rows, which can be read as vectors. Column j must then hold
    // (5, 6, 7, 8) and the other three must still be those of the identity, which catches a setter
    // that writes a row or the wrong column.
    pMatrix4 t = ~m;
    const pVector4* columns[] = {&t.X, &t.Y, &t.Z, &t.W};
    pVector4 identityColumns[] = {pVector4(1, 0, 0, 0), pVector4(0, 1, 0, 0), pVector4(0, 0, 1, 0),
                                  pVector4(0, 0, 0, 1)};
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(*columns[k], k == j ? pVector4(5, 6, 7, 8) : identityColumns[k]) << j << k;
  }
}

TEST(Matrices, ActOnColumnVectors)
{
  // The rotations take the sine first and then the cosine, so (1, 0) is a quarter turn: x goes to
  // y, y to z and z to x.
  EXPECT_EQ(pVector3(1, 0, 0) * pMatrix3::RotateZ(1, 0), pVector3(0, 1, 0));
  EXPECT_EQ(pVector3(0, 1, 0) * pMatrix3::RotateX(1, 0), pVector3(0, 0, 1));
  EXPECT_EQ(pVector3(0, 0, 1) * pMatrix3::RotateY(1, 0), pVector3(1, 0, 0));
  pMatrix3 m(pVector3(1, 2, 3), pVector3(0, 1, 0), pVector3(0, 0, 2));
  // Though the vector is written on the left, a result component is the dot product of a row with
  // it: 1 + 2 + 3 = 6 for X, 1 for Y and 2 for Z.
  EXPECT_EQ(pPoint3(1, 1, 1) * m, pPoint3(6, 1, 2));
}

TEST(Matrices, ProductAppliesLeftOperandFirst)
{
  pMatrix3 a = pMatrix3::RotateX(std::sin(0.3f), std::cos(0.3f));
  pMatrix3 b(pVector3(1, 2, 0), pVector3(0, 1, 3), pVector3(4, 0, 1));
  pVector3 v(0.5f, -1, 2);
  ExpectNear(v * (a * b), ((v * a) * b).x, ((v * a) * b).y, ((v * a) * b).z);
  pMatrix3 aa = a;
  // Operand and destination are the same matrix, so a product that overwrote rows while still
  // reading them would go wrong here.
  aa *= aa;
  pVector3 twice = (v * a) * a;
  ExpectNear(v * aa, twice.x, twice.y, twice.z);

  pMatrix4 a4 = pMatrix4::RotateZ4(1, 0);
  pMatrix4 b4 = a4;
  b4.Translate(1, 2, 3);
  pPoint4 p(1, 0, 0, 1);
  // The quarter turn takes (1, 0, 0) to (0, 1, 0); b4 turns that to (-1, 0, 0) and adds (1, 2, 3),
  // giving (0, 2, 3). Applying b4 first would end elsewhere. The numbers are whole, so exact
  // comparison works.
  pPoint4 viaProduct = p * (a4 * b4);
  pPoint4 stepwise = (p * a4) * b4;
  EXPECT_EQ(viaProduct, stepwise);
}

TEST(Matrices, RotateToZTakesVectorOntoZ)
{
  struct Case {
    pVector3 v;
  } cases[] = {{pVector3(0, 5, 0)}, {pVector3(0, -2, 0)},     {pVector3(1, 0, 0)},
               {pVector3(1, 2, 3)}, {pVector3(-4, 1, -0.5f)}, {pVector3(0, 0, 7)}};
  // The cases include vectors lying on an axis, where a projection onto a coordinate plane has
  // length 0 and a careless rotation would divide by it. The length must survive, so (1, 2, 3) has
  // to land on (0, 0, sqrt(14)).
  for (const Case& c : cases) {
    pVector3 r = c.v * pMatrix3::RotateToZ(c.v);
    // Float rounding grows with the size of the numbers, so the tolerance is scaled by the length.
    ExpectNear(r, 0, 0, c.v.Length(), 1e-5f * c.v.Length());
  }
}

TEST(Matrices, AffineFourByFour)
{
  pMatrix3 id;
  id.Identity();
  pMatrix4 m(id, pVector3(1, 2, 3));
  EXPECT_EQ(pPoint4(0, 0, 0, 1) * m, pPoint4(1, 2, 3, 1));
  // Scale leaves the translation column alone and Translate adds to it. The point (1, 1, 1)
  // becomes (2, 2, 2), then gains (1, 2, 3) + (1, 0, 0), which gives (4, 4, 5). Scaling the
  // translation as well would give (5, 6, 8).
  m.Scale(2, 2, 2);
  m.Translate(1, 0, 0);
  EXPECT_EQ(pPoint4(1, 1, 1, 1) * m, pPoint4(4, 4, 5, 1));
  pMatrix4 t = ~m;
  EXPECT_EQ(t.W, pVector4(2, 2, 3, 1));
  // The two-argument forms treat a 3 by 3 matrix as a transform of the plane, with the translation
  // in the third column.
  pMatrix3 s;
  s.Identity();
  s.Scale(2, 3);
  s.Translate(5, 6);
  EXPECT_EQ(s.X, pVector3(2, 0, 5));
  EXPECT_EQ(s.Y, pVector3(0, 3, 6));
}

TEST(Lines, IntersectPlane)
{
  pPlane plane(pPoint3(0, 0, 5), pVector3(0, 0, 1));
  pLine line(pPoint3(1, 1, 0), pVector3(0, 0, 2));
  pPoint3 out(9, 9, 9);
  // The line reaches z = 5 at 2.5 times its direction, at (1, 1, 5).
  ASSERT_TRUE(line.Intersects(plane, out, 1e-5f));
  EXPECT_EQ(out, pPoint3(1, 1, 5));

  pLine parallel(pPoint3(0, 0, 0), pVector3(1, 0, 0));
  // Out is filled with known values again to show that a failed intersection leaves it untouched.
  out.Set(9, 9, 9);
  EXPECT_FALSE(parallel.Intersects(plane, out, 1e-5f));
  EXPECT_EQ(out, pPoint3(9, 9, 9));
  EXPECT_TRUE(parallel.Parallel(plane, 1e-5f));
  // Colinearity takes its ratio on x, so these directions have an x part.
  pPlane slanted(pPoint3(0, 0, 0), pVector3(1, 1, 0));
  EXPECT_TRUE(pLine(pPoint3(3, 0, 0), pVector3(2, 2, 0)).Orthogonal(slanted, 1e-5f));
  EXPECT_FALSE(line.Orthogonal(plane, 1e-5f));
}

TEST(Lines, ContainsAndEq)
{
  pLine a(pPoint3(1, 1, 1), pPoint3(2, 2, 2));
  EXPECT_EQ(a.direction, pVector3(1, 1, 1));
  EXPECT_EQ(a.Pt2(), pPoint3(2, 2, 2));
  EXPECT_TRUE(a.Contains(pPoint3(5, 5, 5), 1e-5f));
  EXPECT_FALSE(a.Contains(pPoint3(5, 5, 6), 1e-5f));
  // Eq asks whether the two describe the same line, whatever point and direction length they are
  // stored with; == and != compare the stored values, so the same pair is unequal to them.
  EXPECT_TRUE(a.Eq(pLine(pPoint3(3, 3, 3), pVector3(2, 2, 2)), 1e-5f));
  EXPECT_EQ(a != pLine(pPoint3(3, 3, 3), pVector3(2, 2, 2)), 1);
}

TEST(Planes, NormalisedAndContains)
{
  // The order of the points sets the side the normal faces: counter-clockwise as seen from +Z
  // gives +Z.
  pPlane p(pPoint3(0, 0, 0), pPoint3(1, 0, 0), pPoint3(0, 1, 0));
  EXPECT_EQ(p.normal, pVector3(0, 0, 1));
  pPlane q(pPoint3(0, 0, 2), pVector3(0, 0, 10));
  EXPECT_EQ(q.normal, pVector3(0, 0, 1));
  EXPECT_TRUE(q.Contains(pPoint3(4, -3, 2), 1e-5f));
  EXPECT_FALSE(q.Contains(pPoint3(4, -3, 2.1f), 1e-5f));
  EXPECT_TRUE(q.Orthogonal(pPlane(pPoint3(0, 0, 0), pVector3(1, 0, 0)), 1e-5f));
  pPlane slanted(pPoint3(0, 0, 0), pVector3(1, 1, 1));
  // Opposite normals still count as parallel.
  EXPECT_TRUE(slanted.Parallel(pPlane(pPoint3(5, 5, 5), pVector3(-2, -2, -2)), 1e-5f));
  // The plane is x + y + z = 0. The point (1, -1, 0) sums to 0 and lies in it; (1, 1, 0) sums to 2
  // and does not, though the normals agree.
  EXPECT_TRUE(slanted.Eq(pPlane(pPoint3(1, -1, 0), pVector3(3, 3, 3)), 1e-5f));
  EXPECT_FALSE(slanted.Eq(pPlane(pPoint3(1, 1, 0), pVector3(3, 3, 3)), 1e-5f));
  // The tolerance does not settle these two: a line lying in z = 2 is accepted even with 0, and
  // one climbing out of it is refused even with 100.
  EXPECT_TRUE(q.Contains(pLine(pPoint3(0, 0, 2), pVector3(1, 1, 0)), 0));
  EXPECT_FALSE(q.Contains(pLine(pPoint3(0, 0, 2), pVector3(1, 1, 1)), 100));
}

TEST(Boxes, ContainsExcludesAndUnion)
{
  pBox b(pPoint3(0, 0, 0), pPoint3(2, 2, 2));
  // The faces belong to the box, so x = 2 is inside, and boxes that touch at one corner do not
  // exclude each other.
  EXPECT_TRUE(b.Contains(pPoint3(2, 1, 1)));
  EXPECT_FALSE(b.Excludes(pPoint3(2, 1, 1)));
  EXPECT_TRUE(b.Excludes(pPoint3(2.01f, 1, 1)));
  EXPECT_TRUE(b.Contains(pBox(pPoint3(0, 0, 0), pPoint3(1, 2, 2))));
  EXPECT_FALSE(b.Excludes(pBox(pPoint3(2, 2, 2), pPoint3(3, 3, 3))));
  // A gap on one axis is enough: x starts at 3, beyond 2, while y and z overlap.
  EXPECT_TRUE(b.Excludes(pBox(pPoint3(3, 0, 0), pPoint3(4, 1, 1))));
  EXPECT_EQ(b.Center(), pPoint3(1, 1, 1));
  pBox u = b | pPoint3(-1, 5, 1);
  EXPECT_EQ(u, pBox(pPoint3(-1, 0, 0), pPoint3(2, 5, 2)));
  EXPECT_EQ(pBox(), pBox(pPoint3(0, 0, 0), pPoint3(0, 0, 0)));
}

TEST(Spheres, GrowByPoint)
{
  pSphere s(pPoint3(0, 0, 0), 1);
  // The far side at x = -1 stays put and the near side moves out to x = 3, so the diameter is 4,
  // the radius 2 and the centre x = 1.
  s |= pPoint3(3, 0, 0);
  EXPECT_EQ(s, pSphere(pPoint3(1, 0, 0), 2));
  pSphere same = s | pPoint3(1, 1, 0);
  EXPECT_EQ(same, s);
}

TEST(Spheres, GrowBySphere)
{
  pSphere s(pPoint3(0, 0, 0), 1);
  // The small sphere reaches no further than 0.2 + 0.5 = 0.7, inside radius 1, so nothing grows.
  // The next one reaches x = 5, and the span from -1 to 5 gives centre 2 and radius 3.
  EXPECT_EQ(s | pSphere(pPoint3(0.2f, 0, 0), 0.5f), s);
  EXPECT_EQ(s | pSphere(pPoint3(4, 0, 0), 1), pSphere(pPoint3(2, 0, 0), 3));
  // A larger sphere about the same centre: there is no direction to grow in.
  EXPECT_EQ(s | pSphere(pPoint3(0, 0, 0), 3), pSphere(pPoint3(0, 0, 0), 3));
}

TEST(Spheres, ContainsComparesWithSumOfRadii)
{
  pSphere s(pPoint3(0, 0, 0), 1);
  EXPECT_TRUE(s.Contains(pPoint3(1, 0, 0)));
  EXPECT_TRUE(s.Excludes(pPoint3(1.01f, 0, 0)));
  // The centres are 3 apart and the radii add up to 3: touching counts as contained.
  EXPECT_TRUE(s.Contains(pSphere(pPoint3(3, 0, 0), 2)));
  EXPECT_TRUE(s.Excludes(pSphere(pPoint3(3.1f, 0, 0), 2)));
}

TEST(SpinVolumes, Profiles)
{
  // The centre (9, 9, 9) must not show in the profile, which is in the local frame; GetPosition
  // supplies the place.
  std::unique_ptr<pPointsArray> sphere(pSphere(pPoint3(9, 9, 9), 1).GenerateSpinDesc(2));
  ASSERT_EQ(sphere->CountItems(), 3);
  ExpectNear((*sphere)[0], 0, 1, 0);
  ExpectNear((*sphere)[1], 1, 0, 0);
  ExpectNear((*sphere)[2], 0, -1, 0);

  pCone cylinder(pPoint3(0, 0, 0), 1, pPoint3(0, 2, 0), 1);
  EXPECT_TRUE(cylinder.IsCylinder());
  std::unique_ptr<pPointsArray> side(cylinder.GenerateSpinDesc(2));
  // Two segments along the side give three points at radius 1, and the points on the axis at both
  // ends close the caps.
  pPoint3 expected[] = {pPoint3(0, 2, 0), pPoint3(1, 2, 0), pPoint3(1, 1, 0), pPoint3(1, 0, 0),
                        pPoint3(0, 0, 0)};
  ASSERT_EQ(side->CountItems(), 5);
  for (int i = 0; i < 5; i++)
    EXPECT_EQ((*side)[i], expected[i]) << i;

  pCone cone(pPoint3(0, 0, 0), 1, pPoint3(0, 0, 3), 0);
  EXPECT_TRUE(cone.IsPureCone());
  // With a radius of 0 at the top there is no cap to draw, so the profile starts at the apex. Its
  // height runs along local Y although this cone stands along Z.
  std::unique_ptr<pPointsArray> coneSide(cone.GenerateSpinDesc(1));
  ASSERT_EQ(coneSide->CountItems(), 3);
  EXPECT_EQ((*coneSide)[0], pPoint3(0, 3, 0));

  pTorus torus(pPoint3(0, 0, 0), pVector3(0, 0, 5), 3, 1, 0.5f);
  EXPECT_EQ(torus.axis, pVector3(0, 0, 1));
  std::unique_ptr<pPointsArray> ring(torus.GenerateSpinDesc(4));
  ASSERT_EQ(ring->CountItems(), 5);
  // The section starts at its outermost point, 3 + 1 = 4, and a quarter of the way round it is at
  // the major radius, raised by the axial radius of 0.5.
  ExpectNear((*ring)[0], 4, 0, 0);
  ExpectNear((*ring)[1], 3, 0.5f, 0);
  ExpectNear((*ring)[4], 4, 0, 0);
}

TEST(SpinVolumes, Positions)
{
  pPoint3 origin;
  pVector3 axis;
  // The origin is the first centre, and the axis is the difference of the centres, not normalised:
  // its length of 3 is the cone's height.
  pCone(pPoint3(1, 1, 1), 1, pPoint3(1, 4, 1), 0).GetPosition(origin, axis);
  EXPECT_EQ(origin, pPoint3(1, 1, 1));
  EXPECT_EQ(axis, pVector3(0, 3, 0));
  pSphere(pPoint3(2, 2, 2), 1).GetPosition(origin, axis);
  EXPECT_EQ(axis, pVector3(0, 1, 0));
}
