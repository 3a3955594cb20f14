/*
 * Reads whole drawings, from a sample file, from temporary files or from text put together with
 * DxfText, and checks the scene that comes out: objects by layer, shared vertices and line points,
 * materials by colour and the faces of polygon meshes. Results are examined in the fitted scene
 * itself, so positions are compared by index, sum or ratio and not by drawing coordinates. Other
 * tests cover which inputs are accepted at all and whether one parser can read several files in
 * turn.
 */
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SceneChecks.h"
#include "addons/dxf/tests/DxfText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using readertest::Corners;
using readertest::ObjectNamed;
using readertest::Reader;
using readertest::Result;
using readertest::TempDir;

// Built on first use and shared by the tests here; the last test makes its own parser from it
// instead.
const Reader& Dxf()
{
  static Reader reader("dxf");
  return reader;
}

// Opens the section and leaves it open: the reader takes the end of the text for the end of the
// drawing, so the tests need no ENDSEC or EOF.
DxfText Entities()
{
  DxfText text;
  text.Section("ENTITIES");
  return text;
}

TEST(DxfScene, SampleHouse)
{
  // The macro must expand to a string literal, which the compiler joins with the path after it.
  Result result = Dxf().Run(VELURN_SAMPLES_DIR "/dxf/house.dxf");
  ASSERT_TRUE(result.Ok()) << result.errors;
  const pScene& scene = *result.scene;
  ASSERT_EQ(scene.objects.CountItems(), 5);
  const char* names[] = {"0", "WALLS", "ROOF", "TORUS", "default"};
  for (int i = 0; i < 5; i++)
    EXPECT_STREQ(scene.objects[i]->name, names[i]);

  pObject* walls = ObjectNamed(scene, "WALLS");
  EXPECT_EQ(walls->CountVertices(), 8);  // corners shared between walls
  ASSERT_EQ(walls->CountFaces(), 4);
  EXPECT_EQ(walls->faces[0]->material->diffuse, pSpectra(1, 0, 0));

  pObject* roof = ObjectNamed(scene, "ROOF");
  ASSERT_EQ(roof->CountFaces(), 2);
  EXPECT_TRUE(roof->faces[0]->IsTriangle());
  // Its own colour (2) before its layer's (5).
  EXPECT_EQ(roof->faces[0]->material->diffuse, pSpectra(1, 1, 0));

  pObject* mat = ObjectNamed(scene, "default");
  ASSERT_EQ(mat->CountFaces(), 1);
  EXPECT_TRUE(mat->faces[0]->IsQuad());
  EXPECT_EQ(mat->faces[0]->material->diffuse, pSpectra(0, 1, 1));

  pObject* torus = ObjectNamed(scene, "TORUS");
  EXPECT_EQ(torus->CountVertices(), 12);
  EXPECT_EQ(torus->CountFaces(), 12);

  pObject* ground = ObjectNamed(scene, "0");
  EXPECT_EQ(ground->linePoints.CountItems(), 4);
  EXPECT_EQ(ground->lines.CountItems(), 2);
  EXPECT_EQ(ground->dots.CountItems(), 2);
  // The first segment joins points 0 and 1, so the second one starting at 1 shows that the corner
  // was found again and not added twice.
  EXPECT_EQ(ground->lines[1].first, 1);  // the shared corner is one line point

  EXPECT_EQ(scene.materials.CountItems(), 4);
  EXPECT_EQ(scene.lights.CountItems(), 1);
  EXPECT_STREQ(scene.lights[0]->name, "directional light 1");
  EXPECT_EQ(scene.ambientLight, pSpectra(0.5f, 0.5f, 0.5f));
  EXPECT_NEAR(scene.sphere.radius, 1.0f, 1e-5f);
}

TEST(DxfScene, AcceptsCommentsThenSectionOnly)
{
  struct Case {
    const char* text;
    // The code the reader returns when offered the input: 0 accepts it, 5 turns it down.
    int32 setInput;
  };
  // What decides is a SECTION after group 0, with nothing but 999 comments before it; a lone LINE
  // entity is not enough. The comment's text may be empty, and blanks may stand before the codes.
  const Case cases[] = {
      {"999\nwritten by hand\n999\n\n  0\nSECTION\n  2\nENTITIES\n  0\nEOF\n", 0},
      {"0\nSECTION\n0\nEOF\n", 0},
      {"0\nLINE\n", 5},
      {"999\nonly a comment\n", 5},
      {"", 5},
      {"name cube\ngeometry indexed_poly fff cube.geom\n", 5},
      {"\x89PNG\r\n\x1a\n", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result result = Dxf().RunBytes(c.text);
    EXPECT_EQ(result.setInput, c.setInput);
    // Files of other formats are refused quietly.
    if (c.setInput != 0) {
      EXPECT_EQ(result.errors, "");
    }
  }
}

TEST(DxfScene, FacesWithoutLayerShareMaterialsByColour)
{
  DxfText text = Entities();
  // The third argument is the colour. The five faces use 1, 1, 3, none and -2, and the last two
  // both fall back to 9, which leaves three materials.
  text.Face(0, "", 1).Face(1, "", 1).Face(2, "", 3).Face(3).Face(4, "", -2);
  Result result = Dxf().RunBytes(text.Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  const pScene& scene = *result.scene;
  ASSERT_EQ(scene.objects.CountItems(), 1);
  pObject* object = scene.objects[0];
  EXPECT_STREQ(object->name, "default");
  ASSERT_EQ(object->CountFaces(), 5);
  EXPECT_EQ(object->faces[0]->material, object->faces[1]->material);
  // Materials are numbered from 0 in the order their colours first appear, so colour 3, the second
  // one, gets number 1.
  EXPECT_STREQ(object->faces[2]->material->name, "material 1");
  EXPECT_EQ(object->faces[2]->material->diffuse, pSpectra(0, 1, 0));
  // A missing or negative colour is 9, light grey.
  EXPECT_EQ(object->faces[3]->material->diffuse, pSpectra(0.75f, 0.75f, 0.75f));
  EXPECT_EQ(object->faces[4]->material, object->faces[3]->material);
  EXPECT_EQ(scene.materials.CountItems(), 3);
}

TEST(DxfScene, FaceCornersAndTriangles)
{
  DxfText text = Entities();
  // With true the fourth corner repeats the third, which makes a triangle; with false it is a
  // corner of its own.
  text.Face(0, "", 1, true).Face(0, "", 1, false);
  // No fourth corner: a triangle.
  text.G(0, "3DFACE").Point(10, 5, 5, 5).Point(11, 6, 5, 5).Point(12, 6, 6, 5);
  Result result = Dxf().RunBytes(text.Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  pObject* object = result.scene->objects[0];
  ASSERT_EQ(object->CountFaces(), 3);
  EXPECT_EQ(Corners(*object->faces[0]), (std::vector<int32>{0, 1, 2}));
  EXPECT_EQ(Corners(*object->faces[1]), (std::vector<int32>{0, 1, 2, 3}));
  EXPECT_TRUE(object->faces[2]->IsTriangle());
  // The first two faces have three corners in common and need 4 vertices between them; the
  // separate triangle adds 3.
  EXPECT_EQ(object->CountVertices(), 7);
}

TEST(DxfScene, LayerNamesAndColours)
{
  DxfText text;
  text.Section("TABLES").G(0, "TABLE").G(2, "LAYER").G(70, "3");
  // A number as a name, and names that spell keywords.
  text.G(0, "LAYER").G(2, "0").G(70, "0").G(62, "5").G(6, "CONTINUOUS");
  text.G(0, "LAYER").G(2, "1.5").G(70, "0").G(62, "3").G(6, "CONTINUOUS");
  text.G(0, "LAYER").G(2, "LINE").G(70, "0").G(62, "1").G(6, "CONTINUOUS");
  text.G(0, "ENDTAB").EndSection().Section("ENTITIES");
  // EOF and LINE stand as values of group 8 here and must be read as names, not as the end of the
  // drawing or a new entity.
  text.Face(0, "0").Face(0, "LINE").Face(0, "EOF").Face(0, "STREET");
  text.G(0, "LINE").G(8, "0").Point(10, 0, 0, 0).Point(11, 1, 1, 1);
  Result result = Dxf().RunBytes(text.Eof().Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  const pScene& scene = *result.scene;
  // Layers from the table come first and in its order, even 1.5, which no entity uses; EOF and
  // STREET follow as entities name them.
  ASSERT_EQ(scene.objects.CountItems(), 5);
  EXPECT_STREQ(scene.objects[0]->name, "0");
  // The name was read as a number, and is spelled the way "%f" prints it.
  EXPECT_STREQ(scene.objects[1]->name, "1.500000");
  EXPECT_STREQ(scene.objects[2]->name, "LINE");
  EXPECT_STREQ(scene.objects[3]->name, "EOF");
  EXPECT_STREQ(scene.objects[4]->name, "STREET");
  EXPECT_EQ(scene.objects[0]->faces[0]->material->diffuse, pSpectra(0, 0, 1));
  // The line is on the same layer as the first face, so one object holds both.
  EXPECT_EQ(scene.objects[0]->lines.CountItems(), 1);
  EXPECT_EQ(scene.objects[2]->faces[0]->material->diffuse, pSpectra(1, 0, 0));
  // A layer first named by an entity has colour 9.
  EXPECT_EQ(scene.objects[4]->faces[0]->material->diffuse, pSpectra(0.75f, 0.75f, 0.75f));
}

TEST(DxfScene, PointsTheEntityDoesNotGiveAreTheOrigin)
{
  DxfText text = Entities();
  text.G(0, "LINE").Point(11, 1, 2, 3);
  // An entity without a layer goes to "default", so naming that layer puts the point into the
  // line's object.
  text.G(0, "POINT").G(8, "default");
  Result result = Dxf().RunBytes(text.Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  pObject* object = result.scene->objects[0];
  ASSERT_EQ(object->linePoints.CountItems(), 2);
  // The line ran from the origin to (1, 2, 3); fitted, its ends are opposite.
  pPoint3 a = object->linePoints[0], b = object->linePoints[1];
  EXPECT_NEAR(a.x + b.x, 0, 1e-6);
  EXPECT_NEAR(a.y + b.y, 0, 1e-6);
  EXPECT_NEAR(a.z + b.z, 0, 1e-6);
  // Ratios of differences are untouched by moving and even scaling, so the slopes 2 / 1 and 3 / 1
  // of the drawing can be read off the fitted points.
  EXPECT_NEAR((b.y - a.y) / (b.x - a.x), 2, 1e-5);
  EXPECT_NEAR((b.z - a.z) / (b.x - a.x), 3, 1e-5);
  // The point without coordinates falls on the line's start and shares its line point, which is
  // why there are two points and not three.
  EXPECT_EQ(object->dots[0], 0);
}

// A polygon mesh: M x N vertices in rows, on the polyline's layer.
DxfText Mesh(long m, long n, long flags, long given, const std::string& vertexLayer = "MESH")
{
  // given is the number of vertices really written and may fall short of m * n. Vertex i sits in
  // row i / n and column i % n: with n = 3, vertex 4 is at (1, 1).
  DxfText text = Entities();
  text.G(0, "POLYLINE").G(8, "MESH").G(66, "1").G(70, std::to_string(flags));
  text.G(71, std::to_string(m)).G(72, std::to_string(n));
  for (long i = 0; i < given; i++)
    text.G(0, "VERTEX").G(8, vertexLayer).Point(10, float(i / n), float(i % n), 0).G(70, "64");
  return text.G(0, "SEQEND");
}

TEST(DxfScene, PolygonMeshFaces)
{
  struct Case {
    long m, n, flags;
    int32 faces;
  };
  // Flag 16 marks a mesh, 1 closes it along M and 32 along N. Open directions have one cell fewer
  // than vertices: 2 x 3 gives 1 * 2 = 2 faces, closed along N 1 * 3 = 3, along M 2 * 2 = 4, and
  // both ways 2 * 3 = 6. Without 16 there are no faces.
  const Case cases[] = {{2, 3, 16, 2},  {2, 3, 48, 3}, {2, 3, 17, 4}, {2, 3, 49, 6},
                        {4, 5, 49, 20}, {2, 3, 8, 0},  {2, 3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Result result = Dxf().RunBytes(Mesh(c.m, c.n, c.flags, c.m * c.n).Str());
    ASSERT_TRUE(result.Ok()) << result.errors;
    pObject* mesh = result.scene->objects[0];
    EXPECT_EQ(mesh->CountFaces(), c.faces);
  }
}

TEST(DxfScene, MeshVerticesStayWithTheMeshWhateverTheirLayer)
{
  Result result = Dxf().RunBytes(Mesh(2, 2, 16, 4, "ELSEWHERE").Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  pObject* mesh = result.scene->objects[0];
  EXPECT_STREQ(mesh->name, "MESH");
  EXPECT_EQ(mesh->CountVertices(), 4);
  ASSERT_EQ(mesh->CountFaces(), 1);
  // Vertices 0 and 1 are the first row, 2 and 3 the second; the face walks round the cell from the
  // first row's second vertex.
  EXPECT_EQ(Corners(*mesh->faces[0]), (std::vector<int32>{1, 0, 2, 3}));
}

TEST(DxfScene, ShortMeshKeepsTheFacesItCanAndSaysSo)
{
  auto [result, trace] = Dxf().RunBytesTraced(Mesh(3, 3, 49, 5).Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  pObject* mesh = result.scene->objects[0];
  // Vertices 0 to 4 exist, and cell (0, 0) uses 0, 1, 3 and 4. The cell beside it would need 5,
  // and so would the one that closes the row.
  EXPECT_EQ(mesh->CountFaces(), 1);  // only cell (0, 0) has its four corners
  for (int32 i = 0; i < mesh->CountFaces(); i++)
    for (int32 index : Corners(*mesh->faces[i]))
      EXPECT_LT(index, mesh->CountVertices());
  EXPECT_NE(
      trace.find("polyline mesh 3 x 3 has only 5 vertices: faces on the missing ones dropped\n"),
      std::string::npos)
      << trace;

  // Counts far beyond the file neither hang nor allocate.
  result = Dxf().RunBytes(Mesh(1L << 40, 1L << 40, 49, 3).Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  EXPECT_EQ(result.scene->objects[0]->CountFaces(), 0);
}

TEST(DxfScene, SmoothSurfaceCountsReplaceMeshCounts)
{
  DxfText text = Entities();
  // Groups 73 and 74 give 2 x 2 in place of the 9 x 9 in 71 and 72. The four vertices then make
  // one cell; taken as 9 x 9 they would make none.
  text.G(0, "POLYLINE").G(70, "16").G(71, "9").G(72, "9").G(73, "2").G(74, "2");
  for (int i = 0; i < 4; i++)
    text.G(0, "VERTEX").Point(10, float(i / 2), float(i % 2), 0);
  Result result = Dxf().RunBytes(text.G(0, "SEQEND").Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  EXPECT_EQ(result.scene->objects[0]->CountFaces(), 1);
}

TEST(DxfScene, ThreeDPolylineIsAChainOfSegments)
{
  DxfText text = Entities();
  text.G(0, "POLYLINE").G(8, "WIRE").G(70, "8");
  text.G(0, "VERTEX").G(8, "WIRE").Point(10, 0, 0, 0);
  text.G(0, "VERTEX").G(8, "WIRE").Point(10, 1, 0, 0);
  text.G(0, "VERTEX").G(8, "WIRE").Point(10, 0, 0, 0);
  Result result = Dxf().RunBytes(text.G(0, "SEQEND").Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  pObject* wire = result.scene->objects[0];
  // The third vertex returns to the first and shares its point, while both segments are kept.
  EXPECT_EQ(wire->linePoints.CountItems(), 2);
  EXPECT_EQ(wire->lines.CountItems(), 2);  // there and back
  EXPECT_EQ(wire->CountFaces(), 0);
}

TEST(DxfScene, SectionsReadOver)
{
  DxfText text;
  text.Section("HEADER").G(9, "$ACADVER").G(1, "AC1014").G(9, "$EXTMIN").Point(10, 0, 0, 0);
  text.EndSection();
  // The block holds a face, but no insert places it, so it must not reach the scene.
  text.Section("BLOCKS").G(0, "BLOCK").Raw(DxfText().Face(7).Str()).G(0, "ENDBLK").EndSection();
  text.Section("TABLES").G(0, "TABLE").G(2, "VIEW").G(70, "1").G(0, "VIEW").G(2, "TOP");
  // Views carry codes 10, 20 and 11 as entities do, and here they must be passed over without
  // drawing anything.
  text.G(40, "2.5").G(10, "1.0").G(20, "1.0").Point(11, 0, 0, 1).G(71, "0").G(0, "ENDTAB");
  text.G(0, "TABLE").G(2, "STYLE").G(70, "1").G(0, "STYLE").G(2, "STANDARD").G(0, "ENDTAB");
  text.EndSection();
  text.Section("ENTITIES").Face(0).EndSection();
  text.Section("OBJECTS").G(0, "DICTIONARY").EndSection();
  Result result = Dxf().RunBytes(text.Eof().Str());
  ASSERT_TRUE(result.Ok()) << result.errors;
  ASSERT_EQ(result.scene->objects.CountItems(), 1);
  EXPECT_EQ(result.scene->objects[0]->CountFaces(), 1);  // none from the block
}

TEST(DxfScene, LineEndsAndEndOfFile)
{
  std::string unix = Entities().Face(0, "A", 2).Str();
  std::string dos;
  // Each line break gains a carriage return, which must not end up in the layer name: it is still
  // expected to be "A".
  for (char c : unix)
    dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Right-aligned codes and blanks before the value, as AutoCAD writes them.
  std::string padded =
      "  0\nSECTION\n  2\n   ENTITIES\n" + Entities().Face(0, "A", 2).Str().substr(21);
  // The last text ends without a line break, so the final keyword must be recognized at the very
  // end of the input.
  for (const std::string& text : {unix, dos, padded, unix + "0\nEOF\n", unix + "0\nEOF"}) {
    Result result = Dxf().RunBytes(text);
    ASSERT_TRUE(result.Ok()) << result.errors;
    ASSERT_EQ(result.scene->objects.CountItems(), 1);
    EXPECT_STREQ(result.scene->objects[0]->name, "A");
    EXPECT_EQ(result.scene->objects[0]->CountFaces(), 1);
  }
}

TEST(DxfScene, ParserIsReusedAcrossFiles)
{
  TempDir dir;
  std::unique_ptr<QEVparser> parser(Dxf().NewParser());
  Result first = Dxf().Run(*parser, dir.Write("a.dxf", Entities().Face(0, "A").Str()));
  // This file breaks off in the middle of a face, so the parser is left with a half-read entity
  // that the next run has to clear away.
  Result bad = Dxf().Run(*parser, dir.Write("b.dxf", Entities().G(0, "3DFACE").G(10, "x").Str()));
  Result second = Dxf().Run(*parser, dir.Write("c.dxf", Entities().Face(0, "B").Str()));
  ASSERT_TRUE(first.Ok());
  EXPECT_NE(bad.parse, 0);
  ASSERT_TRUE(second.Ok());
  // Neither layer A of the first file nor anything of the failed one may turn up here.
  EXPECT_EQ(second.scene->objects.CountItems(), 1);
  EXPECT_STREQ(second.scene->objects[0]->name, "B");
  // The scene is named after the file without its directory.
  EXPECT_STREQ(second.scene->name, "c.dxf");
}

}  // namespace
