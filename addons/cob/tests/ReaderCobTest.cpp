/*
 * Builds cob files in memory, runs them through the reader and checks the scene, the error text
 * and the trace. ParseCob serves tests that need only the result, RunTraced those that also look
 * at the trace, which shows what was read or skipped without reaching the scene. Expected
 * coordinates allow for the common end of a parse, which moves and scales the scene into the unit
 * sphere and keeps the old bounds in unnormalizedSphere.
 */
#include "addons/cob/tests/BytesCob.h"
#include "addons/contract/testing/FailureChecks.h"
#include "addons/contract/testing/SceneChecks.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bytescob;

namespace {

using readertest::ExpectPoint;
using readertest::Traced;

// Runs bytes through the add-on with its trace kept.
Traced RunTraced(const std::string& bytes)
{
  return readertest::Reader("cob").RunBytesTraced(bytes, "input.cob");
}

readertest::Result ParseCob(const std::string& bytes)
{
  return readertest::Reader("cob").RunBytes(bytes, "input.cob");
}

const Writer le;

// One PolH chunk with a single face over three vertices. The id is what a later Mat1 chunk names
// as its parent, and material is the index the face asks for. The name T reaches the scene as T,0.
std::string Triangle(const Writer& w, int32_t id, const std::string& name, int16_t material = 0,
                     const std::string& position = "")
{
  return w.Chunk(
      "PolH", 2, id, 0,
      w.PolygonsData(name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, OneTriangle(material), position));
}

TEST(ReaderCobFormat, RefusesOtherFiles)
{
  // The misspelt signature is padded to the full 32 bytes (18 characters and 14 blanks), so it is
  // refused for its content and not for its length. The 20-byte piece has the right start but is
  // too short.
  const std::string cases[] = {
      le.Header('X') + le.End(),
      "Caligary V00.01BLH" + std::string(14, ' ') + le.End(),
      le.Header().substr(0, 20),
      "",
  };
  for (const std::string& bytes : cases) {
    readertest::Result r = ParseCob(bytes);
    // The refusal has to come from SetInput and not from Parse: ReaderImage::Accepts decides by
    // SetInput alone whether a reader takes a file.
    EXPECT_EQ(r.setInput, QEV_ERR_WRONG_FORMAT);
    EXPECT_EQ(r.scene, nullptr);
  }
}

TEST(ReaderCobFormat, BothByteOrders)
{
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "HL" : "LH");
    Writer w(big);
    // Scaled by 2 and moved by (1, 0, 0): (1, 0, 0) (3, 0, 0) (1, 2, 0).
    readertest::Result r =
        ParseCob(w.Header() + Triangle(w, 1, "T", 0, w.Position(1, 0, 0, 2)) + w.End());
    ASSERT_TRUE(r.Ok()) << r.errors;
    pScene& scene = *r.scene;
    // The bounds run from 1 to 3 in x and from 0 to 2 in y, which gives the centre (2, 1, 0) and a
    // radius of sqrt(1 + 1).
    ExpectPoint(scene.unnormalizedSphere.center, 2, 1, 0);
    EXPECT_FLOAT_EQ(scene.unnormalizedSphere.radius, std::sqrt(2.0f));
    ASSERT_EQ(scene.objects.CountItems(), 1);
    EXPECT_STREQ(scene.objects[0]->name, "T,0");
    EXPECT_EQ(scene.objects[0]->CountFaces(), 1);
  }
}

// The probe gives every file to one parser: nothing may carry over.
TEST(ReaderCobFormat, OneParserForManyFiles)
{
  readertest::Reader reader("cob");
  std::unique_ptr<QEVparser> parser(reader.NewParser());
  readertest::TempDir dir;
  std::string good = le.Header() + Triangle(le, 1, "T")
                     + le.Chunk("Mat1", 5, 2, 1, le.MaterialData(0, 1, 0, 0)) + le.End();
  // The triangle is complete and only the END chunk is cut to 8 bytes, so the parse fails with a
  // scene already begun. The next run has to drop that scene.
  std::string bad = le.Header() + Triangle(le, 1, "T") + le.End().substr(0, 8);
  Writer be(true);
  std::string big = be.Header() + Triangle(be, 1, "B") + be.End();
  EXPECT_NE(reader.Run(*parser, dir.Write("bad.cob", bad)).parse, 0);
  readertest::Result first = reader.Run(*parser, dir.Write("good.cob", good));
  ASSERT_TRUE(first.Ok()) << first.errors;
  ASSERT_TRUE(reader.Run(*parser, dir.Write("big.cob", big)).Ok());
  // Run again after the big-endian file, so that a byte order left over from it would show.
  readertest::Result again = reader.Run(*parser, dir.Write("good.cob", good));
  ASSERT_TRUE(again.Ok()) << again.errors;
  // The default material and the file's own one; materials kept from an earlier run would raise
  // the count.
  EXPECT_EQ(again.scene->materials.CountItems(), 2);
  EXPECT_STREQ(again.scene->objects[0]->faces[0]->material->name, "material 1");
}

TEST(ReaderCobScene, PositionPlacesTheVerticesAndAxesDoNot)
{
  Writer w;
  // The axes field has its centre at (9, 9, 9) and x and y swapped, so applying it would visibly
  // change the vertices. After the position come 2 vertices, 0 map vertices and 0 faces.
  std::string data = w.Name("T") + w.Floats({9, 9, 9, 0, 1, 0, 1, 0, 0, 0, 0, 1})
                     + w.Position(0, 0, 5, 1) + w.I32(2) + w.Floats({1, 2, 3, 0, 0, 0}) + w.I32(0)
                     + w.I32(0);
  readertest::Result r = ParseCob(w.Header() + w.Chunk("PolH", 2, 1, 0, data) + w.End());
  ASSERT_TRUE(r.Ok()) << r.errors;
  // (1, 2, 3) and (0, 0, 0) moved by 5 along z; fitting then moves the
  // centre (0.5, 1, 6.5) to the origin and scales by 1 / radius.
  pObject& t = *r.scene->objects[0];
  float s = 1.0f / r.scene->unnormalizedSphere.radius;
  ExpectPoint(r.scene->unnormalizedSphere.center, 0.5f, 1, 6.5f);
  // Moved by 5 the first vertex is (1, 2, 8), and less the centre it is (0.5, 1, 1.5). With the
  // axes applied, x and y would change places.
  ExpectPoint((*t.vertices)[0], 0.5f * s, 1 * s, 1.5f * s);
}

TEST(ReaderCobScene, FrameAndNoLightsFromTheFile)
{
  std::string light = le.Name("L") + le.Axes() + le.Position() + le.I16(0) + le.I16(1) + le.I16(4)
                      + le.I16(7) + le.I16(9) + le.Floats({1, 1, 1, 0, 0, 0});
  std::string camera = le.Name("C") + le.Axes() + le.Position();
  Traced run = RunTraced(le.Header() + Triangle(le, 1, "T") + le.Chunk("Lght", 5, 2, 0, light)
                         + le.Chunk("Came", 2, 3, 0, camera) + le.End());
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  pScene& scene = *run.result.scene;
  // The file's light is read but not added. The scene therefore has no light when FinishScene
  // looks, and the one found here is the default light it adds.
  ASSERT_EQ(scene.lights.CountItems(), 1);
  EXPECT_STREQ(scene.lights[0]->name, "directional light 1");
  EXPECT_FLOAT_EQ(scene.ambientLight.r, 0.4f);
  EXPECT_FLOAT_EQ(scene.ambientLight.b, 0.4f);
  pMaterial* def = scene.materials[0];
  EXPECT_STREQ(def->name, "default material");
  EXPECT_FLOAT_EQ(def->diffuse.g, 0.4f);
  EXPECT_FLOAT_EQ(def->specular.g, 0.5f);
  EXPECT_NE(run.trace.find("    camera 'C,0'\n"), std::string::npos);
  // A skip line would mean that the light or camera fields end before their chunk does.
  EXPECT_EQ(run.trace.find("skip"), std::string::npos) << run.trace;
}

TEST(ReaderCobScene, MaterialValues)
{
  Traced run = RunTraced(le.Header() + Triangle(le, 1, "T")
                         + le.Chunk("Mat1", 5, 2, 1, le.MaterialData(0, 1, 0.5f, 0, 0.75f, 0.3f))
                         + le.End());
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  pScene& scene = *run.result.scene;
  ASSERT_EQ(scene.materials.CountItems(), 2);
  pMaterial* m = scene.materials[1];
  EXPECT_STREQ(m->name, "material 1");
  EXPECT_FLOAT_EQ(m->diffuse.g, 0.5f);
  EXPECT_FLOAT_EQ(m->opacity, 0.75f);
  EXPECT_FLOAT_EQ(m->ambient.r, 0.3f);
  // The file's colour has no blue, so 0.3 here shows that ambient is a plain grey and not scaled
  // by the colour.
  EXPECT_FLOAT_EQ(m->ambient.b, 0.3f);
  // Specular and shininess are converted: the trace below prints the file's values, 0.5 and a
  // highlight of 0.2, while the scene holds 0.4 and 40.
  EXPECT_FLOAT_EQ(m->specular.r, 0.4f);
  EXPECT_FLOAT_EQ(m->shininess, 40.0f);
  EXPECT_EQ(scene.objects[0]->faces[0]->material, m);
  EXPECT_NE(run.trace.find("      matIndex=0, 'p', 'f', angle=30\n      color [1 0.5 0]\n"
                           "      opacity=0.75, ambient=0.3, specular=0.5\n"
                           "      highlight=0.2, refractionIndex=1\n"),
            std::string::npos)
      << run.trace;
}

// Corners come clockwise seen from outside; they reach the scene reversed,
// the first kept.
TEST(ReaderCobScene, HoleAndPolygonFaces)
{
  // Each entry is flags, material index, corners. The second, with flag 8, is a hole and gives no
  // face, so the third becomes faces[1]. Its corners 4, 3, 2 turn into 4, 2, 3.
  std::vector<Face> faces = {
      {0, 0, {0, 1, 2, 3, 4}},
      {8, 0, {0, 1, 2}},
      {0, -1, {4, 3, 2}},
  };
  std::string data =
      le.PolygonsData("P", {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {1, 2, 0}, {-1, 1, 0}}, faces);
  readertest::Result r = ParseCob(le.Header() + le.Chunk("PolH", 2, 1, 0, data) + le.End());
  ASSERT_TRUE(r.Ok()) << r.errors;
  pObject& p = *r.scene->objects[0];
  ASSERT_EQ(p.CountFaces(), 2);
  auto corners = [](const pFace& face) {
    std::vector<int32> list;
    for (int32 i = 0; i < face.CountVertices(); i++)
      list.push_back(face[i]);
    return list;
  };
  EXPECT_EQ(corners(*p.faces[0]), (std::vector<int32>{0, 4, 3, 2, 1}));
  EXPECT_EQ(corners(*p.faces[1]), (std::vector<int32>{4, 2, 3}));
  EXPECT_STREQ(p.faces[1]->material->name, "default material");
}

// Without material chunks of its own an object takes the index-th of the
// file; with some, the one of its own that bears the index.
TEST(ReaderCobScene, FaceMaterials)
{
  std::string twoFaces = le.PolygonsData("B", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                         {{0, 1, {0, 1, 2}}, {0, 0, {2, 1, 0}}});
  // The Mat1 chunks follow the polygons that use them, so a face can get its material only after
  // later chunks are read. They are numbered in file order: material 1 belongs to A, materials 2
  // and 3 to B with indices 1 and 0. B's first face asks for index 1 and gets material 2. C has
  // none of its own, so its index 1, counted from 0, is also material 2. D's -1 means no material
  // and is no fault, while E's 7 matches nothing and is reported.
  std::string file = le.Header() + Triangle(le, 10, "A", 0)
                     + le.Chunk("Mat1", 5, 11, 10, le.MaterialData(0, 1, 0, 0))
                     + le.Chunk("PolH", 2, 20, 0, twoFaces)
                     + le.Chunk("Mat1", 5, 21, 20, le.MaterialData(1, 0, 1, 0))
                     + le.Chunk("Mat1", 5, 22, 20, le.MaterialData(0, 0, 0, 1))
                     + Triangle(le, 30, "C", 1) + Triangle(le, 40, "D", -1)
                     + Triangle(le, 50, "E", 7) + le.End();
  Traced run = RunTraced(file);
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  pObjectsArray& objects = run.result.scene->objects;
  EXPECT_STREQ(objects[0]->faces[0]->material->name, "material 1");
  EXPECT_STREQ(objects[1]->faces[0]->material->name, "material 2");
  EXPECT_STREQ(objects[1]->faces[1]->material->name, "material 3");
  EXPECT_STREQ(objects[2]->faces[0]->material->name, "material 2");
  EXPECT_STREQ(objects[3]->faces[0]->material->name, "default material");
  EXPECT_STREQ(objects[4]->faces[0]->material->name, "default material");
  EXPECT_NE(run.trace.find("*** 'E,0': 1 faces name no material, given 'default material'"),
            std::string::npos);
  EXPECT_EQ(run.trace.find("*** 'D,0'"), std::string::npos);
}

TEST(ReaderCobScene, MaterialExtensions)
{
  std::string env = "e:" + le.I8(1) + le.ShortString("sky.tga");
  std::string tex = "t:" + le.I8(0) + le.ShortString("a.tga") + le.Floats({0, 0, 1, 1});
  std::string bump = "b:" + le.I8(0) + le.ShortString("b") + le.Floats({0, 0, 1, 1, 2});
  // The reader takes the two-byte tag, does not know it, and leaves the other 10 bytes to be
  // skipped with the rest of the chunk.
  std::string unknown = "x:" + std::string(10, '\x01');
  Traced run = RunTraced(le.Header() + Triangle(le, 1, "T")
                         + le.Chunk("Mat1", 5, 2, 1, le.MaterialData(0, 1, 0, 0) + env + tex + bump)
                         + le.Chunk("Mat1", 5, 3, 1, le.MaterialData(1, 0, 1, 0) + tex + unknown)
                         + Triangle(le, 4, "U") + le.End());
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  // The next chunk's line has to follow directly, which shows that the three extensions were read
  // to their last byte.
  EXPECT_NE(run.trace.find("    ReadEnvMapData\n    ReadTextureData\n    ReadBumpData\n  Read"),
            std::string::npos)
      << run.trace;
  EXPECT_NE(run.trace.find("    ReadTextureData\n  skip 10 bytes left unread\n  ReadPolyDataChunk"),
            std::string::npos)
      << run.trace;
  EXPECT_EQ(run.result.scene->objects.CountItems(), 2);
}

TEST(ReaderCobChunks, UnitLengthMustBeTwo)
{
  // Unlike longer polygon chunks, a Unit chunk of the wrong length is an error and not skipped.
  // The offset 52 is the 32-byte header plus the 20-byte chunk header.
  readertest::Result r = ParseCob(le.Header() + le.Chunk("Unit", 1, 1, 0, le.I32(1)) + le.End());
  EXPECT_EQ(r.parse, QEV_ERR_MISMATCH_LENGTH);
  EXPECT_EQ(r.scene, nullptr);
  EXPECT_NE(r.errors.find("input.cob: offset 52: expected length 2, "
                          "found 4"),
            std::string::npos)
      << r.errors;
}

// Chunks of a later version than the reader knows fail with the mismatch
// code the trueSpace reader keeps for them.
TEST(ReaderCobChunks, VersionsAboveTheLimitMismatch)
{
  using Malformed = readertest::MalformedCase;
  const readertest::FailsIn kParse = readertest::FailsIn::kParse;
  // Each version is one above the highest accepted. Some chunks are empty, which works because the
  // version is checked before any data is read.
  const Malformed cases[] = {
      {"Material", le.Chunk("Mat1", 9, 1, 0, le.MaterialData(0, 1, 1, 1)), kParse,
       "mismatch chunk, expected ('Mat1', 0, 8) got Mat1', 0, 9)"},
      {"Polygons", le.Chunk("PolH", 9, 1, 0, ""), kParse,
       "mismatch chunk, expected ('PolH', 0, 8) got PolH', 0, 9)"},
      {"Group", le.Chunk("Grou", 3, 1, 0, ""), kParse,
       "mismatch chunk, expected ('Grou', 0, 2) got Grou', 0, 3)"},
      {"End", le.End(2), kParse, "mismatch chunk, expected ('END ', 0, 1) got END ', 0, 2)"},
  };
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.name);
    readertest::Result r = ParseCob(le.Header() + c.bytes + le.End());
    readertest::ExpectMalformedEnd(r, c, "input.cob: offset ");
    EXPECT_EQ(r.parse, 25);
  }
}

// Newer versions carry more than the reader knows: it is skipped.
TEST(ReaderCobChunks, LongerChunksAreSkippedToTheirEnd)
{
  std::string polygons =
      le.PolygonsData("T", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, OneTriangle()) + le.I32(0x7F7F7F7F);
  // The Unit chunk comes after the 4 extra bytes to show that reading resumes exactly at the next
  // chunk.
  Traced run = RunTraced(le.Header() + le.Chunk("PolH", 2, 1, 0, polygons)
                         + le.Chunk("Unit", 1, 2, 0, le.I16(3)) + le.End());
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  EXPECT_NE(run.trace.find("    1 faces\n  skip 4 bytes left unread\n  ReadUnitChunk\n"),
            std::string::npos)
      << run.trace;
}

TEST(ReaderCobChunks, ReadingPastTheEndFails)
{
  // The last argument replaces the true length with 20, though all 37 bytes of data are in the
  // file. The read itself succeeds, and the error comes from comparing the bytes read with the
  // stated length afterwards.
  std::string material = le.Chunk("Mat1", 5, 1, 0, le.MaterialData(0, 1, 1, 1), 20);
  readertest::Result r = ParseCob(le.Header() + material + le.End());
  EXPECT_EQ(r.parse, QEV_ERR_MISMATCH_LENGTH);
  EXPECT_EQ(r.scene, nullptr);
  EXPECT_NE(r.errors.find("chunk 'Mat1' (id 1) at offset 32: expected its data within its "
                          "length of 20 bytes, found 37 bytes read"),
            std::string::npos)
      << r.errors;
}

TEST(ReaderCobOpenFaults, UndrawableFacesAreDroppedWithALine)
{
  // With 3 vertices the valid indices are 0 to 2. The first three faces have an index too high,
  // too few corners and a negative index. Only the last can be drawn, and the file still parses.
  std::vector<Face> faces = {
      {0, 0, {0, 1, 5}}, {0, 0, {0, 1}}, {0, 0, {-1, 0, 1}}, {0, 0, {2, 1, 0}}};
  std::string data = le.PolygonsData("T", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, faces);
  Traced run = RunTraced(le.Header() + le.Chunk("PolH", 2, 1, 0, data) + le.End());
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  pObject& t = *run.result.scene->objects[0];
  ASSERT_EQ(t.CountFaces(), 1);
  // Reversing keeps the first corner, so a 2 here identifies the surviving face as the fourth.
  EXPECT_EQ((*t.faces[0])[0], 2);
  EXPECT_NE(run.trace.find("*** face 0 dropped: vertex index 5 not below 3 vertices"),
            std::string::npos);
  EXPECT_NE(run.trace.find("*** face 1 dropped: 2 vertices"), std::string::npos);
  EXPECT_NE(run.trace.find("*** face 2 dropped: vertex index -1 not below 3 vertices"),
            std::string::npos);
}

}  // namespace
