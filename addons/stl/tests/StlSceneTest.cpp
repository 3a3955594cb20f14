#include "addons/contract/testing/SceneChecks.h"
#include "addons/stl/tests/StlFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stltest;

namespace {

using readertest::Corners;
using readertest::ExpectColorNear;
using readertest::MaterialNamed;
using readertest::ReaderLines;

const float kNear = 1e-6f;

bool Has(const std::string& text, const std::string& piece)
{
  return text.find(piece) != std::string::npos;
}

// The cube's 36 corners come down to its 8 corners, shared by the faces
// as the file winds them, in the order the file first names them; the
// facet normals were right, so nothing is said of them.
TEST(StlScene, BinaryCornersAreJoinedIntoSharedVertices)
{
  auto t = StlReader().RunBytesTraced(Binary(Cube()), "cube.stl");
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pScene& s = *t.result.scene;
  ASSERT_EQ(s.objects.CountItems(), 1);
  pObject& o = *s.objects[0];
  EXPECT_STREQ(o.name, "cube.stl");
  EXPECT_EQ(o.CountVertices(), 8);
  ASSERT_EQ(o.faces.CountItems(), 12);
  EXPECT_EQ(Corners(*o.faces[0]), (std::vector<int32>{0, 1, 2}));
  EXPECT_EQ(Corners(*o.faces[1]), (std::vector<int32>{0, 2, 3}));
  EXPECT_EQ(Corners(*o.faces[2]), (std::vector<int32>{4, 5, 6}));
  ASSERT_EQ(s.materials.CountItems(), 1);
  EXPECT_STREQ(s.materials[0]->name, "default material");
  EXPECT_EQ(o.faces[5]->material, s.materials[0]);
  // Shared vertices give smooth normals: a cube corner's points outwards
  // along the diagonal.
  const pVector3& n = (*o.normals)[0];
  EXPECT_NEAR(n.x, -1 / std::sqrt(3.0f), 1e-5f);
  EXPECT_NEAR(n.y, n.x, 1e-5f);
  EXPECT_NEAR(n.z, n.x, 1e-5f);
  std::string lines = ReaderLines(t.trace);
  EXPECT_TRUE(Has(lines, "binary, header 'test'\n12 facets\n")) << lines;
  EXPECT_FALSE(Has(lines, "***")) << lines;
}

// A header that begins with "solid" does not make a file ASCII: its size
// agrees with its count and its facets are not text.
TEST(StlScene, BinaryWithSolidHeaderIsReadAsBinary)
{
  auto r = StlReader().RunBytes(Binary(Cube(), "solid cube exported as binary"));
  ASSERT_TRUE(r.Ok()) << r.errors;
  EXPECT_EQ(r.scene->objects[0]->faces.CountItems(), 12);
}

// Facets with no area go (equal corners, corners on a line, a corner that
// is no number or infinite); the others keep their winding, whatever their
// stored normal says; a zero or NaN normal says nothing.
TEST(StlScene, DegenerateFacetsDropAndTheWindingWins)
{
  const float nan = std::nanf("");
  const float inf = INFINITY;
  Facet reversed = Triangle(5, 0);
  reversed.normal = {0, 0, -1};
  Facet zero = Triangle(10, 0);
  zero.normal = {0, 0, 0};
  Facet unknown = Triangle(15, 0);
  unknown.normal = {nan, nan, nan};
  Facet sideways = Triangle(20, 0);
  sideways.normal = {1, 0, 0};
  std::vector<Facet> facets = {
      Triangle(),
      reversed,
      zero,
      unknown,
      sideways,
      {{0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
      {{0, 0, 1}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
      {{0, 0, 1}, {nan, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, {inf, 0, 0}, {1, 0, 0}, {0, 1, 0}},
  };
  auto t = StlReader().RunBytesTraced(Binary(facets));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pObject& o = *t.result.scene->objects[0];
  ASSERT_EQ(o.faces.CountItems(), 5);
  EXPECT_EQ(Corners(*o.faces[1]), (std::vector<int32>{3, 4, 5}));
  std::string lines = ReaderLines(t.trace);
  EXPECT_TRUE(Has(lines, "*** 4 degenerate facets dropped (no area)\n")) << lines;
  EXPECT_TRUE(
      Has(lines, "*** 2 stored normals disagree with their facet's winding: the winding kept\n"))
      << lines;
}

// VisCAM and SolidView: bit 15 marks a colour, red in the high bits; each
// colour is one material, shared by its faces; without the bit a facet
// takes the default material.
TEST(StlScene, VisCamColoursGiveOneMaterialPerColour)
{
  std::vector<Facet> facets = {Triangle(0, 0, VisCam(31, 0, 0)), Triangle(2, 0, VisCam(0, 16, 31)),
                               Triangle(4, 0, VisCam(31, 0, 0)), Triangle(6, 0, 0x7C00),
                               Triangle(8, 0, 0)};
  auto t = StlReader().RunBytesTraced(Binary(facets));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pScene& s = *t.result.scene;
  ASSERT_EQ(s.materials.CountItems(), 3);
  pMaterial* red = MaterialNamed(s, "colour #ff0000");
  pMaterial* blue = MaterialNamed(s, "colour #0084ff");
  pMaterial* plain = MaterialNamed(s, "default material");
  ASSERT_TRUE(red && blue && plain);
  ExpectColorNear(red->diffuse, 1, 0, 0, kNear);
  ExpectColorNear(blue->diffuse, 0, 16 / 31.0f, 1, kNear);
  ExpectColorNear(plain->diffuse, 0.6f, 0.6f, 0.6f, kNear);
  pObject& o = *s.objects[0];
  EXPECT_EQ(o.faces[0]->material, red);
  EXPECT_EQ(o.faces[1]->material, blue);
  EXPECT_EQ(o.faces[2]->material, red);
  EXPECT_EQ(o.faces[3]->material, plain);
  EXPECT_EQ(o.faces[4]->material, plain);
  EXPECT_TRUE(Has(ReaderLines(t.trace), "2 facet colours (VisCAM and SolidView)\n"));
}

// Magics: "COLOR=" in the header gives the default material; bit 15 set
// means that colour, clear the facet's own, red in the low bits; a word of
// 0 is the part's colour too.
TEST(StlScene, MagicsColoursRunTheOtherWay)
{
  std::vector<Facet> facets = {Triangle(0, 0, 0x8000 | 31), Triangle(2, 0, 31),
                               Triangle(4, 0, uint16_t(31 << 10)), Triangle(6, 0, 0)};
  auto t = StlReader().RunBytesTraced(Binary(facets, MagicsHeader({51, 102, 204, 255})));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pScene& s = *t.result.scene;
  pMaterial* part = MaterialNamed(s, "default material");
  pMaterial* red = MaterialNamed(s, "colour #ff0000");
  pMaterial* blue = MaterialNamed(s, "colour #0000ff");
  ASSERT_TRUE(part && red && blue);
  ExpectColorNear(part->diffuse, 0.2f, 0.4f, 0.8f, kNear);
  EXPECT_FLOAT_EQ(part->opacity, 1.0f);
  pObject& o = *s.objects[0];
  EXPECT_EQ(o.faces[0]->material, part);
  EXPECT_EQ(o.faces[1]->material, red);
  EXPECT_EQ(o.faces[2]->material, blue);
  EXPECT_EQ(o.faces[3]->material, part);
  std::string lines = ReaderLines(t.trace);
  EXPECT_TRUE(Has(lines, "Magics colours, part colour [0.2 0.4 0.8]\n")) << lines;
}

TEST(StlScene, MagicsMaterialGivesThePartsColours)
{
  std::string header =
      MagicsHeader({255, 255, 255, 255}, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
  auto r = StlReader().RunBytes(Binary({Triangle(0, 0, 0x8000)}, header));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pMaterial* part = MaterialNamed(*r.scene, "default material");
  ASSERT_TRUE(part);
  ExpectColorNear(part->diffuse, 1, 0, 0, kNear);
  ExpectColorNear(part->specular, 0, 1, 0, kNear);
  ExpectColorNear(part->ambient, 0, 0, 1, kNear);
}

// A count that the size does not agree with: bytes after the last facet
// are left with a line on the trace.
TEST(StlScene, BytesAfterTheLastFacetAreLeft)
{
  auto t = StlReader().RunBytesTraced(Binary(Cube()) + std::string(13, '\0'));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  EXPECT_EQ(t.result.scene->objects[0]->faces.CountItems(), 12);
  EXPECT_TRUE(Has(ReaderLines(t.trace), "*** 13 bytes after the last facet ignored\n"));
}

// Nothing to draw gives no object, as an empty one would still take part
// in the scene's bounds.
TEST(StlScene, NoFacetNoObject)
{
  for (const std::string& bytes :
       {Binary({}), Binary({{{0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}),
        std::string("solid empty\nendsolid empty\n")}) {
    auto r = StlReader().RunBytes(bytes);
    ASSERT_TRUE(r.Ok()) << r.errors;
    EXPECT_EQ(r.scene->objects.CountItems(), 0);
  }
}

// One object per solid, named after it (an unnamed one after the file); a
// solid without facets gives none.
TEST(StlScene, AsciiSolidsAreObjectsNamedAfterThem)
{
  std::string text = AsciiSolid("base plate", Cube()) + AsciiSolid("", {Triangle(3, 3)})
                     + AsciiSolid("nothing", {}) + AsciiSolid("tip", {Triangle(5, 5)});
  auto t = StlReader().RunBytesTraced(text, "parts.stl");
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pScene& s = *t.result.scene;
  ASSERT_EQ(s.objects.CountItems(), 3);
  EXPECT_STREQ(s.objects[0]->name, "base plate");
  EXPECT_STREQ(s.objects[1]->name, "parts.stl");
  EXPECT_STREQ(s.objects[2]->name, "tip");
  EXPECT_EQ(s.objects[0]->CountVertices(), 8);
  EXPECT_EQ(s.objects[0]->faces.CountItems(), 12);
  EXPECT_EQ(s.objects[2]->faces.CountItems(), 1);
  ASSERT_EQ(s.materials.CountItems(), 1);
  std::string lines = ReaderLines(t.trace);
  EXPECT_TRUE(Has(lines, "solid 'base plate': 12 facets\n")) << lines;
  EXPECT_TRUE(Has(lines, "solid 'nothing': 0 facets\n*** no facet to draw: no object\n")) << lines;
}

// What writers vary: capitals, a facet without its normal, a normal of
// "nan", exponents, a loop of four corners (kept as the quadrilateral it
// is), and a file that ends without "endsolid".
TEST(StlScene, AsciiAsWritersWriteIt)
{
  std::string text =
      "SOLID Part\n"
      "  FACET NORMAL 0.0E+00 0.0E+00 1.0E+00\n"
      "    OUTER LOOP\n"
      "      VERTEX 0 0 0\n      VERTEX 1.0e+0 0 0\n      VERTEX 0 1 0\n"
      "    ENDLOOP\n  ENDFACET\n"
      "  facet\n    outer loop\n"
      "      vertex 1 0 0\n      vertex 1 1 0\n      vertex 0 1 0\n"
      "    endloop\n  endfacet\n"
      "  facet normal -nan nan NaN\n    outer loop\n"
      "      vertex 0 0 1\n      vertex 1 0 1\n      vertex 1 1 1\n      vertex 0 1 1\n"
      "    endloop\n  endfacet\n";
  auto t = StlReader().RunBytesTraced(text);
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pObject& o = *t.result.scene->objects[0];
  EXPECT_STREQ(o.name, "Part");
  EXPECT_EQ(o.CountVertices(), 8);
  ASSERT_EQ(o.faces.CountItems(), 3);
  EXPECT_EQ(Corners(*o.faces[1]), (std::vector<int32>{1, 3, 2}));
  EXPECT_EQ(Corners(*o.faces[2]), (std::vector<int32>{4, 5, 6, 7}));
  std::string lines = ReaderLines(t.trace);
  EXPECT_TRUE(Has(lines, "*** the file ends before its endsolid\n")) << lines;
  EXPECT_FALSE(Has(lines, "disagree")) << lines;
}

// Numbers the fast scan leaves to the lexer (more digits than it takes
// exactly, an integer with a plus) read the same as those it takes: the
// two facets' first corners are one vertex.
TEST(StlScene, AsciiNumbersOfEveryFormReadAlike)
{
  std::string text =
      "solid n\nfacet normal 0 0 1\nouter loop\n"
      "vertex 0.1 -2.5e-3 +3\nvertex 1e1 0 0\nvertex 0 1 0\n"
      "endloop\nendfacet\n"
      "facet normal 0 0 1\nouter loop\n"
      "vertex 0.10000000000000000555 -0.0025 3.0\nvertex 1E+1 0 0\nvertex 0 2 0\n"
      "endloop\nendfacet\nendsolid\n";
  auto r = StlReader().RunBytes(text);
  ASSERT_TRUE(r.Ok()) << r.errors;
  pObject& o = *r.scene->objects[0];
  ASSERT_EQ(o.faces.CountItems(), 2);
  EXPECT_EQ(Corners(*o.faces[1]), (std::vector<int32>{0, 1, 3}));
  r.scene->Unnormalize();
  readertest::ExpectPointNear((*o.vertices)[0], 0.1f, -0.0025f, 3.0f, 1e-5f);
  readertest::ExpectPointNear((*o.vertices)[1], 10.0f, 0.0f, 0.0f, 1e-5f);
}

}  // namespace
