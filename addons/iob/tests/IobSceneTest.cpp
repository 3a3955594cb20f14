/*
 * Builds small IOB files in memory, runs them through the reader and checks the resulting scene
 * and trace text. The scene tests follow geometry from points over edges to faces or lines, and
 * colours from object chunks and per-face lists to materials. The trace tests compare the reader's
 * lines, whose indentation follows the nesting of descriptions. Chunk order inside a description
 * matters throughout, since a chunk acts on the object and material in force when it is read.
 */
#include "addons/contract/testing/SceneChecks.h"
#include "addons/iob/tests/IobFixtures.h"

#include <gtest/gtest.h>

using namespace iobtest;

namespace {

using readertest::Corners;
using readertest::ExpectColorNear;
using readertest::MaterialNamed;
using readertest::ReaderLines;

// Values read as bytes, fractions or scaled integers.
const float kNear = 1e-4f;

// A face names three edges, not three points. The first edge gives corners a and b, and the second
// gives c: its other end if it starts at b, otherwise its start.
TEST(IobScene, TrianglesFromEdgesOnTheDefaultMaterial)
{
  // e1 = (1, 2) starts at b, so c is its other end; e1 = (2, 1) starts new.
  std::string desc = Name("plate") + Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
                     + Edges({{0, 1}, {1, 2}, {2, 1}, {2, 3}, {3, 0}})
                     + Faces({{0, 1, 4}, {0, 2, 4}, {3, 4, 0}});
  auto r = IobReader().RunBytes(Iob(Obj(Desc(desc) + Tobj())));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  ASSERT_EQ(s.objects.CountItems(), 1);
  pObject& o = *s.objects[0];
  EXPECT_STREQ(o.name, "plate");
  EXPECT_EQ(o.CountVertices(), 4);
  ASSERT_EQ(o.faces.CountItems(), 3);
  // The third edge index plays no part in the corners: edge 4 is (3, 0), which is no side of the
  // triangle (0, 1, 2).
  EXPECT_EQ(Corners(*o.faces[0]), (std::vector<int32>{0, 1, 2}));
  EXPECT_EQ(Corners(*o.faces[1]), (std::vector<int32>{0, 1, 2}));
  // Edge 3 gives corners 2 and 3; edge 4 starts at 3, so its other end 0 is the last corner.
  EXPECT_EQ(Corners(*o.faces[2]), (std::vector<int32>{2, 3, 0}));
  // With faces, the edges are not kept as lines.
  EXPECT_EQ(o.lines.CountItems(), 0);
  const pMaterial* def = MaterialNamed(s, "default material");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(o.faces[0]->material, def);
  ExpectColorNear(def->diffuse, 0.4f, 0.5f, 0.6f, kNear);
  ExpectColorNear(def->ambient, 0.1f, 0.1f, 0.1f, kNear);
  ExpectColorNear(s.ambientLight, 0.6f, 0.6f, 0.6f, kNear);
  // The file describes no light, yet the scene ends up with one.
  ASSERT_EQ(s.lights.CountItems(), 1);
  EXPECT_STREQ(s.lights[0]->name, "directional light 1");
}

TEST(IobScene, EveryNamedDescriptionIsAnObjectAndEmptyNamesAreNumbered)
{
  // All three descriptions open before the first closing chunk, so they are nested, and the
  // objects still come out in the order they were opened.
  auto r = IobReader().RunBytes(Iob(Obj(Desc(Name("") + Square()) + Desc(Name("axis"))
                                        + Desc(Name("")) + Tobj() + Tobj() + Tobj())));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  ASSERT_EQ(s.objects.CountItems(), 3);
  EXPECT_STREQ(s.objects[0]->name, "object 0");
  EXPECT_STREQ(s.objects[1]->name, "axis");
  // The number is the object's place in the scene's list, not a count of the unnamed ones, so the
  // second unnamed object is 2 and not 1.
  EXPECT_STREQ(s.objects[2]->name, "object 2");
  // A description without points still makes an object, with no vertices.
  EXPECT_EQ(s.objects[1]->CountVertices(), 0);
}

TEST(IobScene, ObjectColourMakesItsMaterialForWhatFollows)
{
  // FACE before COLR, as Imagine writes them: the faces keep the default.
  std::string first = Name("box") + Square() + Color("COLR", 255, 0, 0) + Color("SPC1", 0, 255, 0)
                      + Color("TRAN", 255, 255, 255);
  auto r = IobReader().RunBytes(Iob(Obj(Desc(first) + Tobj())));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  // COLR makes a material named after the object; the SPC1 and TRAN after it change that same
  // material.
  const pMaterial* own = MaterialNamed(s, "box material");
  ASSERT_NE(own, nullptr);
  ExpectColorNear(own->diffuse, 1, 0, 0, kNear);
  ExpectColorNear(own->ambient, 0.2f, 0.2f, 0.2f, kNear);
  ExpectColorNear(own->specular, 0, 1, 0, kNear);
  // TRAN is the opposite of opacity: 255 / 255 is fully transparent, so the opacity is 1 - 1 = 0.
  EXPECT_NEAR(own->opacity, 0.0f, 1e-6);
  EXPECT_EQ(s.objects[0]->faces[0]->material, MaterialNamed(s, "default material"));
}

// Each list refines the materials the lists before it gave. After CLST all three faces are red
// alike; RLST then sets the third apart, and TLST is equal for all, so two materials serve three
// faces.
TEST(IobScene, PerFaceListsShareMaterialsOfEqualAttributes)
{
  std::string desc = Name("tile") + Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})
                     + Edges({{0, 1}, {1, 2}, {2, 3}, {3, 0}})
                     + Faces({{0, 1, 0}, {1, 2, 0}, {2, 3, 0}})
                     + List("CLST", {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}})
                     + List("RLST", {{10, 10, 10}, {10, 10, 10}, {20, 20, 20}})
                     + List("TLST", {{128, 128, 128}, {128, 128, 128}, {128, 128, 128}});
  auto r = IobReader().RunBytes(Iob(Obj(Desc(desc) + Tobj())));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  pObject& o = *s.objects[0];
  // The three faces must be there before the checks below index them.
  ASSERT_EQ(o.faces.CountItems(), 3);
  EXPECT_EQ(o.faces[0]->material, o.faces[1]->material);
  EXPECT_NE(o.faces[0]->material, o.faces[2]->material);
  // default material, material 1 (red, filled by RLST and TLST), material 2.
  ASSERT_EQ(s.materials.CountItems(), 3);
  const pMaterial* shared = MaterialNamed(s, "material 1");
  ASSERT_EQ(o.faces[0]->material, shared);
  ExpectColorNear(shared->diffuse, 1, 0, 0, kNear);
  // The ambient colour of a material from a face list is the list colour itself, unlike the grey
  // 0.2 of an object's own material.
  ExpectColorNear(shared->ambient, 1, 0, 0, kNear);
  ExpectColorNear(shared->specular, 10 / 255.0f, 10 / 255.0f, 10 / 255.0f, kNear);
  // 1 - 128 / 255 is about 0.498.
  EXPECT_NEAR(shared->opacity, 0.498f, 1e-3);
  EXPECT_FLOAT_EQ(shared->shininess, 40.0f);
  EXPECT_EQ(o.faces[2]->material, MaterialNamed(s, "material 2"));
  ExpectColorNear(o.faces[2]->material->specular, 20 / 255.0f, 20 / 255.0f, 20 / 255.0f, kNear);
}

// Square's FACE chunk comes before COLR, so the faces start on the default material. It is the
// lists that move them: an all-black entry in each list leads to the object's own material, not to
// a new black one.
TEST(IobScene, BlackPerFaceEntriesStandForTheObjectColour)
{
  std::string desc = Name("cup") + Square() + Color("COLR", 255, 0, 0)
                     + List("CLST", {{0, 0, 0}, {0, 0, 0}}) + List("RLST", {{0, 0, 0}, {0, 0, 0}})
                     + List("TLST", {{0, 0, 0}, {0, 0, 0}});
  auto r = IobReader().RunBytes(Iob(Obj(Desc(desc) + Tobj())));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  const pMaterial* own = MaterialNamed(s, "cup material");
  ASSERT_NE(own, nullptr);
  for (int32 i = 0; i < s.objects[0]->faces.CountItems(); i++)
    EXPECT_EQ(s.objects[0]->faces[i]->material, own);
}

// A colour list alone leaves the specular colour and the opacity of its
// materials unset; they take the material defaults instead of the markers.
TEST(IobScene, ValuesNoListGaveTakeTheMaterialDefaults)
{
  auto r = IobReader().RunBytes(
      Iob(Obj(Desc(Name("sign") + Square() + List("CLST", {{0, 0, 255}, {0, 255, 0}})) + Tobj())));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  // The default material and one for each of the two different list colours.
  ASSERT_EQ(s.materials.CountItems(), 3);
  // Counting starts at 1 to pass over the default material.
  for (int32 i = 1; i < 3; i++) {
    ExpectColorNear(s.materials[i]->specular, 0.4f, 0.4f, 0.4f, kNear);
    EXPECT_FLOAT_EQ(s.materials[i]->opacity, 1.0f);
  }
  // An opacity that was never given must not make the faces count as transparent.
  EXPECT_FALSE(s.HasTransparentFaces());
}

TEST(IobScene, EdgesWithoutFacesBecomeLinesOverTheVertices)
{
  auto r = IobReader().RunBytes(Iob(
      Obj(Desc(Name("wire") + Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}) + Edges({{0, 1}, {1, 2}}))
          + Tobj())));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pObject& o = *r.scene->objects[0];
  ASSERT_EQ(o.lines.CountItems(), 2);
  // A segment keeps the two point indices of its edge, in the same order.
  EXPECT_EQ(o.lines[1], pSegment(1, 2));
  // The segments index the line points, which hold the vertices.
  EXPECT_EQ(o.linePoints.CountItems(), o.CountVertices());
  EXPECT_EQ(o.linePoints.CountItems(), 3);
  EXPECT_EQ(o.faces.CountItems(), 0);
}

// The bad indices are found at two stages. An edge index beyond the edge list drops the face while
// FACE is read; a point index beyond the vertices is found only later, in a check over the whole
// object.
TEST(IobScene, IndicesOutsideTheirListsAreDroppedWithATraceLine)
{
  std::string desc = Name("bad") + Points({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})
                     + Edges({{0, 1}, {1, 2}, {2, 7}}) + Faces({{0, 1, 0}, {0, 9, 1}, {1, 2, 0}})
                     + List("CLST", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // Edge 2 is (2, 7), so the third face takes corners 1 and 2 from edge 1 and corner 7 from edge
  // 2. The object has 3 points, so 7 is out of range.
  auto t = RunTraced(Iob(Obj(Desc(desc) + Tobj())));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pObject& o = *t.result.scene->objects[0];
  // (0, 1, 2) stays; the face over edge 9 is dropped; (1, 2, 7) names point 7.
  ASSERT_EQ(o.faces.CountItems(), 1);
  EXPECT_EQ(Corners(*o.faces[0]), (std::vector<int32>{0, 1, 2}));
  EXPECT_NE(t.trace.find("1 faces dropped, an edge index beyond the 3 edges"), std::string::npos)
      << t.trace;
  // CLST has three entries for the 2 faces left at that moment. The face that names point 7 is
  // still among them, which shows that the vertex check comes after the colour list.
  EXPECT_NE(t.trace.find("1 entries beyond the 2 faces ignored"), std::string::npos) << t.trace;
  EXPECT_NE(t.trace.find("object 'bad': 1 faces dropped, a vertex index beyond its 3 vertices"),
            std::string::npos)
      << t.trace;
}

// Points, faces and colours need the object a NAME makes: before it they
// are skipped, while TRAN and SPC1 change the material in force.
TEST(IobScene, ChunksNeedingAnObjectBeforeTheNameAreSkipped)
{
  // One point makes a chunk of 2 + 12 = 14 bytes, the size in the expected skip line.
  std::string desc = Points({{0, 0, 0}}) + Color("COLR", 1, 2, 3) + Color("SPC1", 255, 0, 0)
                     + Name("late") + Square();
  auto t = RunTraced(Iob(Obj(Desc(desc) + Tobj())));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pScene& s = *t.result.scene;
  EXPECT_NE(t.trace.find("      skip chunk PNTS 14 bytes\n      skip chunk COLR 4 bytes\n"),
            std::string::npos)
      << t.trace;
  // Only the four points of Square arrive; the one before the name would have made five.
  EXPECT_EQ(s.objects[0]->CountVertices(), 4);
  // The skipped COLR made no material, so SPC1 had only the default one to change.
  EXPECT_EQ(s.materials.CountItems(), 1);
  ExpectColorNear(s.materials[0]->specular, 1, 0, 0, kNear);
}

// Compares the whole trace, so a changed indent, label or number format fails here. Each nested
// description indents its lines one step more, and its TOBF line stands at the depth of its own
// chunks.
TEST(IobTrace, DescriptionLinesShowTheHierarchy)
{
  // Lengths are 16.16 fixed point: 65536 reads as 1, and -32768 as -0.5.
  std::string child = Name("child") + Chunk("POSI", Bytes().S32(65536).S32(-32768).S32(0))
                      + Chunk("SHAP", Bytes().S16(2).S16(0));
  // The PRP1 bytes are fractions of 255 at first, so 51 gives 0.2, while 50 gives the refraction
  // index 1.5. INT1 is cut to the range 0 to 1: 131072 is 2 and shows as 1, and -65536 is -1 and
  // shows as 0.
  std::string parent =
      Name("parent")
      + Chunk("AXIS",
              Bytes().S32(65536).S32(0).S32(0).S32(0).S32(65536).S32(0).S32(0).S32(0).S32(65536))
      + Chunk("PRP1", Bytes().U8(255).U8(0).U8(51).U8(255).U8(50).U8(3).U8(1).U8(0))
      + Chunk("INT1", Bytes().S32(131072).S32(32768).S32(-65536))
      + Chunk("FOGL", Bytes().S32(98304)) + Color("REFL", 1, 2, 3) + Chunk("XTRA", "abc");
  // The child opens before the parent closes, and the two closing chunks then end the child first
  // and the parent second.
  std::string body = Desc(parent) + Desc(child) + Tobj() + Tobj();
  std::string next = Desc(Name("next")) + Tobj();
  // The second OBJ chunk checks that the indentation is back at the object level once the first
  // has ended.
  auto t = RunTraced(Iob(Obj(body) + Obj(next)));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  // Sizes that depend on the fixtures are computed, and the traced sizes leave out the chunk's own
  // 8-byte header. The 26 bytes of the last description are the 8-byte header of its NAME and the
  // 18 bytes of the name.
  std::string expected =
      "ReadMainChunk: " + std::to_string(Obj(body).size() + Obj(next).size()) + "\n"
      "  ReadObjectChunk: " + std::to_string(body.size()) + "\n"
      "    ReadDescChunk: " + std::to_string(parent.size()) + "\n"
      "      ReadNameChunk: 18\n"
      "        'parent'\n"
      "      ReadAxisChunk: 36\n"
      "        u = {1 0 0}\n"
      "        v = {0 1 0}\n"
      "        n = {0 0 1}\n"
      "      ReadObjectPropertiesChunk: 8\n"
      "        dither 1\n"
      "        hardness 0\n"
      "        roughness 0.2\n"
      "        shininess 1\n"
      "        refraction index 1.5\n"
      "        quick draw: bbox quick edges\n"
      "        Phong shading on\n"
      "        Genlock off\n"
      "      ReadIntensityChunk: 12\n"
      "        [1 0.5 0]\n"
      "      fog length = 1.5\n"
      "      object reflectivity [1 2 3]\n"
      "      skip chunk XTRA 3 bytes\n"
      "      ReadDescChunk: " + std::to_string(child.size()) + "\n"
      "        ReadNameChunk: 18\n"
      "          'child'\n"
      "        ReadPositionChunk: 12\n"
      "          {1 -0.5 0}\n"
      "        ReadShapeChunk: 4\n"
      "          2, 0\n"
      "        TOBF\n"
      "      TOBF\n"
      "  ReadObjectChunk: " + std::to_string(next.size()) + "\n"
      "    ReadDescChunk: 26\n"
      "      ReadNameChunk: 18\n"
      "        'next'\n"
      "      TOBF\n";
  EXPECT_EQ(ReaderLines(t.trace), expected);
}

TEST(IobTrace, PerFaceListLinesAndObjectsWithoutPoints)
{
  // The sizes below follow from Square: 4 points take 2 + 48 = 50 bytes, 5 edges 2 + 20 = 22, 2
  // faces 2 + 12 = 14, and the colour list 2 + 6 = 8.
  std::string desc = Name("flat") + Square() + List("CLST", {{9, 9, 9}, {9, 9, 9}});
  std::string empty = Name("group") + List("CLST", {{1, 1, 1}}) + List("RLST", {{1, 1, 1}});
  // Each description is closed before the next opens, so the two are siblings and trace at the
  // same depth.
  auto t = RunTraced(Iob(Obj(Desc(desc) + Tobj() + Desc(empty) + Tobj())));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  std::string lines = ReaderLines(t.trace);
  EXPECT_NE(lines.find("      ReadPointsChunk: 50\n"
                       "        4 vertices\n"
                       "      ReadEdgesChunk: 22\n"
                       "        5 edges\n"
                       "      ReadFacesChunk: 14\n"
                       "        2 faces\n"
                       "      ReadFacesColorChunk: 8\n"
                       "        2 faces\n"
                       "      TOBF\n"),
            std::string::npos)
      << lines;
  // The closing line follows the CLST message directly, so the RLST of an object without points
  // adds no line of its own.
  EXPECT_NE(lines.find("      ReadFacesColorChunk: 'group' is an object of unsupported type\n"
                       "      TOBF\n"),
            std::string::npos)
      << lines;
}

// Nesting depth comes from the file, so a file that never closes its descriptions could widen each
// line further. The 100 levels here go well past the limit.
TEST(IobTrace, UnclosedDescriptionsStopIndentingAtALimit)
{
  std::string body;
  for (int i = 0; i < 100; i++)
    body += Desc(Name("n"));
  auto t = RunTraced(Iob(Obj(body)));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  size_t widest = 0, start = 0;
  std::string lines = ReaderLines(t.trace);
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    // The distance from the start of the line to its first other character is the number of
    // leading spaces.
    widest = std::max(widest, lines.find_first_not_of(' ', start) - start);
    start = end + 1;
  }
  // The limit is 36 steps of two spaces each, so 72 columns.
  EXPECT_LE(widest, 2u * 36);
  // And the scene trace after them starts at the left margin.
  EXPECT_NE(t.trace.find("\nscene 'test.iob'\n"), std::string::npos);
}

}  // namespace
