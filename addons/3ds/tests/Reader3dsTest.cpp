/*
 * Runs small handmade 3ds files through the reader and checks the scene and the trace that come
 * out. Most tests build their bytes with the bytes3ds helpers, parse them with a new reader and
 * look at materials, lights, meshes or the view; the tests of repeated use keep one parser over
 * several files instead. The trace tests depend on exact chunk sizes and offsets, so a change to a
 * helper or to a test's bytes changes the expected lines too. Later groups cover chunks whose
 * length does not fit their content, and indices or chunk orders that the reader has to put up
 * with.
 */
#include "addons/3ds/tests/Bytes3ds.h"
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SceneChecks.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace bytes3ds;

namespace {

using readertest::ExpectColor;
using readertest::MaterialNamed;
using readertest::Traced;

// Runs bytes through the add-on with its trace kept.
Traced RunTraced(const std::string& bytes)
{
  return readertest::Reader("3ds").RunBytesTraced(bytes, "input.3ds");
}

// For tests that need no trace. The new Reader on each call keeps one parse from affecting the
// next.
readertest::Result Parse3ds(const std::string& bytes)
{
  return readertest::Reader("3ds").RunBytes(bytes, "input.3ds");
}

// The final newline yields no empty entry, so back() is the last line of text.
std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The material example: MAT_NAME RED and a byte diffuse colour.
const std::string kRedFile = Edit({Material("RED", {Chunk(0xA020, {RgbByte(255, 0, 0)})})});

// The number after each reader's name is the length its chunk declares, and the indentation is two
// spaces per level. From the inside out: the name takes 6 + 4 = 10, the byte colour 6 + 3 = 9 and
// its parent 15, the material 6 + 10 + 15 = 31, EDIT3DS 37 and the main chunk 43.
TEST(Reader3dsTrace, ExampleTraceLineByLine)
{
  Traced run = RunTraced(kRedFile);
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  std::vector<std::string> lines = Lines(run.trace);
  // clang-format off
  const std::vector<std::string> expected = {
      "ReadMainChunk: 43",
      "  ReadEditChunk: 37",
      "    ReadEditMaterialChunk: 31",
      "      ReadMaterialName: 10",
      "      material name 'RED'",
      "      ReadColorChunk: 15",
      "        ReadRgbByteChunk: 9",
      "scene 'input.3ds'",
  };
  // clang-format on
  ASSERT_GE(lines.size(), expected.size());
  // Further lines may follow these, so just the opening ones and the very last are fixed.
  for (size_t i = 0; i < expected.size(); i++)
    EXPECT_EQ(lines[i], expected[i]) << "line " << i;
  EXPECT_EQ(lines.back(), "done input.3ds");
}

TEST(Reader3dsTrace, SkippedChunksAreNamedWhenKnown)
{
  // Ids are traced in decimal: 0xB008 is 45064 and 0x1234 is 4660. The known chunk holds two
  // 32-bit values, so it has 6 + 8 = 14 bytes and its parent 20; the unknown one is a bare header
  // of 6.
  Traced run = RunTraced(Main({Chunk(0xB000, {Chunk(0xB008, {U32(0), U32(9)})}), Chunk(0x1234)}));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  std::vector<std::string> lines = Lines(run.trace);
  EXPECT_EQ(lines[1], "  ReadKeyfChunk: 20");
  EXPECT_EQ(lines[2], "    skip chunk 45064 KEYF_FRAMES 14 bytes");
  EXPECT_EQ(lines[3], "  skip chunk 4660 6 bytes");
}

TEST(Reader3dsFormat, RefusesOtherFirstChunks)
{
  // "MM" is the right id, 0x4D4D, but without the length that completes a header. Refusal has to
  // come from SetInput as a wrong format, before there is a scene.
  for (const std::string& bytes : {Chunk(0x3D3D), std::string("MM"), std::string()}) {
    readertest::Result r = Parse3ds(bytes);
    EXPECT_EQ(r.setInput, QEV_ERR_WRONG_FORMAT);
    EXPECT_EQ(r.scene, nullptr);
  }
}

// The probe gives every file to one parser: nothing may carry over.
TEST(Reader3dsFormat, OneParserForManyFiles)
{
  readertest::Reader reader("3ds");
  std::unique_ptr<QEVparser> parser(reader.NewParser());
  readertest::TempDir dir;
  std::string good = Edit({Material("M"), Triangle("T")});
  // The failing file goes first, so that anything it left in the parser would show in the runs
  // after it. The whole file declares 100 bytes and is cut to 30.
  EXPECT_NE(reader.Run(*parser, dir.Write("bad.3ds", good.substr(0, 30))).parse, 0);
  ASSERT_TRUE(reader.Run(*parser, dir.Write("good.3ds", good)).Ok());
  readertest::Result again = reader.Run(*parser, dir.Write("good.3ds", good));
  ASSERT_TRUE(again.Ok()) << again.errors;
  // The file's own "M" and the default material for the face that names none. Materials kept from
  // the earlier runs would raise the count.
  EXPECT_EQ(again.scene->materials.CountItems(), 2);
  EXPECT_STREQ(again.scene->objects[0]->faces[0]->material->name, "default material");
}

TEST(Reader3dsTrace, AFailedParseLeavesTheIndentationAsItFoundIt)
{
  readertest::Reader reader("3ds");
  std::unique_ptr<QEVparser> parser(reader.NewParser());
  QEVtextBufferedOutput& trace = *parser->GetTraceOutput();
  // Keeps the trace text in memory, where String can read it after the run.
  trace.SetOutputs(QEV_OUTPUT_KEEP);
  readertest::TempDir dir;
  // The vertex list claims 9 vertices and has no bytes for them, so parsing stops inside five
  // nested chunks, none of which reaches its normal end.
  std::string deep = Edit({Object("T", {TriMesh({Chunk(0x4110, {U16(9)})})})});
  EXPECT_NE(reader.Run(*parser, dir.Write("deep.3ds", deep)).parse, 0);
  delete[] trace.Detach();
  ASSERT_TRUE(reader.Run(*parser, dir.Write("red.3ds", kRedFile)).Ok());
  // Indentation left over from the failure would put spaces before the name.
  EXPECT_EQ(Lines(trace.String())[0], "ReadMainChunk: 43");
}

// The file gives just a mesh, so this pins what is filled in for the rest: black ambient light,
// one directional light, and a default material on a face without one.
TEST(Reader3dsScene, FramesTheScene)
{
  readertest::Result r = Parse3ds(Edit({Triangle("Tri")}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& scene = *r.scene;
  ExpectColor(scene.ambientLight, 0, 0, 0);
  ASSERT_EQ(scene.lights.CountItems(), 1);
  EXPECT_STREQ(scene.lights[0]->name, "directional light 1");
  ASSERT_EQ(scene.objects.CountItems(), 1);
  pObject& tri = *scene.objects[0];
  EXPECT_STREQ(tri.name, "Tri");
  EXPECT_EQ(tri.CountVertices(), 3);
  ASSERT_EQ(tri.CountFaces(), 1);
  EXPECT_EQ((*tri.faces[0])[0], 0);
  EXPECT_EQ((*tri.faces[0])[2], 2);
  pMaterial* def = tri.faces[0]->material;
  EXPECT_STREQ(def->name, "default material");
  // Light grey, as other programs draw such faces.
  ExpectColor(def->ambient, 0.8f, 0.8f, 0.8f);
  ExpectColor(def->diffuse, 0.8f, 0.8f, 0.8f);
  ExpectColor(def->specular, 0.3f, 0.3f, 0.3f);
  EXPECT_FLOAT_EQ(def->shininess, 40.0f);
}

// The background colour is the file's only where it says the solid
// background is in use.
TEST(Reader3dsScene, EditColours)
{
  // Byte colours are divided by 255: 51 gives 0.2, 102 gives 0.4 and 255 gives 1. The background
  // colour is stored even though backgroundGiven stays false.
  readertest::Result r = Parse3ds(Edit({Chunk(0x1200, {RgbFloat(0.5f, 0.25f, 1)}),
                                        Chunk(0x2100, {RgbByte(51, 102, 255)}), Triangle("T")}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  ExpectColor(r.scene->background, 0.5f, 0.25f, 1);
  ExpectColor(r.scene->ambientLight, 0.2f, 0.4f, 1);
  EXPECT_FALSE(r.scene->backgroundGiven);
  // The empty chunk 0x1201 is the whole difference: its presence alone marks the background as in
  // use.
  readertest::Result used =
      Parse3ds(Edit({Chunk(0x1200, {RgbFloat(0.5f, 0.25f, 1)}), Chunk(0x1201, {}), Triangle("T")}));
  ASSERT_TRUE(used.Ok()) << used.errors;
  EXPECT_TRUE(used.scene->backgroundGiven);
}

// The first camera is the file's view, 3D Studio's z up: from (0, -10, 0)
// towards the origin; the scene's view keeps eye and target negated.
TEST(Reader3dsScene, TheFirstCameraIsTheFilesView)
{
  // The first three floats are the eye and the next three the target, here the origin.
  auto camera = [](float y) {
    return Object("Cam", {Chunk(0x4700, {Floats({0, y, 0, 0, 0, 0, 0, 35})})});
  };
  // The second camera looks from the opposite side. If it replaced the first, n would come out as
  // (0, 1, 0).
  readertest::Result r = Parse3ds(Edit({Triangle("T"), camera(-10), camera(10)}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  ASSERT_TRUE(r.scene->hasFileView);
  const pViewSys& view = r.scene->fileView;
  EXPECT_TRUE(view.n.Eq(pVector3(0, -1, 0), 1e-5f));
  EXPECT_TRUE(view.v.Eq(pVector3(0, 0, 1), 1e-5f));
  // The scene is scaled by the radius of its original bounding sphere, so the distance of 10
  // between eye and target has to shrink by the same factor.
  float f = 1 / r.scene->unnormalizedSphere.radius;
  EXPECT_NEAR(view.distance, 10 * f, 1e-4f);
  EXPECT_GT(view.from.y, 0) << "the eye at -y, negated";
  EXPECT_FALSE(Parse3ds(Edit({Triangle("T")})).scene->hasFileView);
}

// One material and the values expected from it. The chunks field holds finished chunk bytes,
// already joined, that go in after the name.
struct MaterialCase {
  const char* what;
  std::string chunks;
  float opacity, shininess;
  pSpectra ambient, diffuse;
};

// Transparency is turned round, so 25 percent gives an opacity of 1 - 0.25 = 0.75. Shininess is
// taken as it stands up to 128, and a percentage chunk without a value leaves the default of 40.
// Of two colours in one chunk the later wins. When a diffuse colour is given but no ambient one,
// the ambient colour becomes the dark grey, not the blue.
TEST(Reader3dsScene, MaterialValues)
{
  // Without a colour chunk a material is given the blue it lacks; with one,
  // black is black.
  const pSpectra blue(0.3f, 0.4f, 0.6f), grey(0.1f, 0.1f, 0.1f), black(0, 0, 0);
  // clang-format off
  const MaterialCase cases[] = {
      {"transparency 25", Chunk(0xA050, {IntPercent(25)}), 0.75f, 40, blue, blue},
      {"transparency 100.0", Chunk(0xA050, {FloatPercent(100)}), 0, 40, blue, blue},
      {"shininess 70", Chunk(0xA040, {IntPercent(70)}), 1, 70, blue, blue},
      {"shininess held to 128", Chunk(0xA040, {FloatPercent(300)}), 1, 128, blue, blue},
      {"percentage without a value", Chunk(0xA040, {Chunk(0x1234)}), 1, 40, blue, blue},
      {"byte then float colour", Chunk(0xA020, {RgbByte(255, 0, 0), RgbFloat(0, 0, 1)}), 1, 40,
       grey, {0, 0, 1}},
      {"all black", Chunk(0xA010, {RgbByte(0, 0, 0)}) + Chunk(0xA020, {RgbFloat(0, 0, 0)}), 1, 40,
       black, black},
      {"black ambient only", Chunk(0xA010, {RgbByte(0, 0, 0)}) + Chunk(0xA020, {RgbFloat(1, 0, 0)}),
       1, 40, black, {1, 0, 0}},
  };
  // clang-format on
  for (const MaterialCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The name has to come first, since the reader ignores values that arrive before it.
    std::string material = Chunk(0xAFFF, {Chunk(0xA000, {Name("M")}), c.chunks});
    readertest::Result r = Parse3ds(Edit({material, Triangle("T")}));
    ASSERT_TRUE(r.Ok()) << r.errors;
    // Looked up by name because the triangle's default material is in the same list.
    pMaterial* m = MaterialNamed(*r.scene, "M");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->opacity, c.opacity);
    EXPECT_FLOAT_EQ(m->shininess, c.shininess);
    ExpectColor(m->ambient, c.ambient.r, c.ambient.g, c.ambient.b);
    ExpectColor(m->diffuse, c.diffuse.r, c.diffuse.g, c.diffuse.b);
  }
}

// The replacement keeps what the file gives: here its shininess.
TEST(Reader3dsScene, AMaterialWithoutColoursGetsTheFullReplacement)
{
  // The percentage chunk is no colour, so the material still counts as having none and gets the
  // replacement's specular colour as well.
  readertest::Result r =
      Parse3ds(Edit({Material("K", {Chunk(0xA040, {IntPercent(90)})}), Triangle("T")}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pMaterial* m = MaterialNamed(*r.scene, "K");
  ExpectColor(m->specular, 0.6f, 0.6f, 0.6f);
  EXPECT_FLOAT_EQ(m->shininess, 90.0f);
}

// The shininess strength weighs the specular colour, before or after it;
// without one the colour stands.
TEST(Reader3dsScene, TheShininessStrengthWeighsTheSpecularColour)
{
  // The result is the colour times the strength in percent: 0.8 at 50 gives 0.4. A strength of 250
  // is held to 100, so it cannot brighten the colour. Having the strength on either side of the
  // colour shows that the weighting does not depend on the order of the chunks.
  struct Case {
    const char* what;
    std::string chunks;
    float specular;
  };
  const std::string specular = Chunk(0xA030, {RgbFloat(0.8f, 0.8f, 0.8f)});
  const Case cases[] = {
      {"none", specular, 0.8f},
      {"0 after", specular + Chunk(0xA041, {IntPercent(0)}), 0},
      {"50 before", Chunk(0xA041, {FloatPercent(50)}) + specular, 0.4f},
      {"held to 100", specular + Chunk(0xA041, {IntPercent(250)}), 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readertest::Result r = Parse3ds(Edit({Material("S", {c.chunks}), Triangle("T")}));
    ASSERT_TRUE(r.Ok()) << r.errors;
    pMaterial* m = MaterialNamed(*r.scene, "S");
    ExpectColor(m->specular, c.specular, c.specular, c.specular);
  }
}

// Face 1 is claimed by both "A" and "B", and face 2 by a material the file does not define, which
// leaves it with the default.
TEST(Reader3dsScene, FaceMaterialLists)
{
  std::string mesh =
      Object("Quad", {TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                               Faces({{0, 1, 2}, {0, 2, 3}, {1, 2, 3}},
                                     {FaceMaterial("A", {0, 1}), FaceMaterial("B", {1}),
                                      FaceMaterial("Nowhere", {2})})})});
  Traced run = RunTraced(Edit({Material("A"), Material("B"), mesh}));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  pObject& quad = *run.result.scene->objects[0];
  EXPECT_STREQ(quad.faces[0]->material->name, "A");
  EXPECT_STREQ(quad.faces[1]->material->name, "B");  // the later list wins
  EXPECT_STREQ(quad.faces[2]->material->name, "default material");
  // A list for an unknown material must still be read to its end; stopping early would trace a
  // length mismatch.
  EXPECT_EQ(run.trace.find("*** ReadFaceMaterialChunk"), std::string::npos);
}

TEST(Reader3dsScene, Lights)
{
  // The position is (1, 2, 3) and the spot's target (1, 2, 0), so the direction is target minus
  // position, (0, 0, -3), kept at its full length.
  std::string spot = Object("Spot", {Chunk(0x4600, {Floats({1, 2, 3}), RgbFloat(1, 1, 0),
                                                    Chunk(0x4610, {Floats({1, 2, 0, 20, 35})})})});
  // The empty chunk 0x4620 switches the light off by being there. The light keeps its colour and
  // its place in the list.
  std::string off =
      Object("Off", {Chunk(0x4600, {Floats({0, 0, 0}), RgbByte(255, 0, 0), Chunk(0x4620)})});
  // With no colour chunk the light stays black, but it is on.
  std::string plain = Object("Plain", {Chunk(0x4600, {Floats({4, 0, 0})})});
  readertest::Result r = Parse3ds(Edit({Triangle("T"), spot, off, plain}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pLightsArray& lights = r.scene->lights;
  ASSERT_EQ(lights.CountItems(), 3);  // no directional light added

  // Must be an ASSERT: the static_cast below is valid only for a spotlight.
  ASSERT_TRUE(lights[0]->IsSpotlight());
  auto* s = static_cast<pSpotlight*>(lights[0]);
  EXPECT_STREQ(s->name, "Spot");
  EXPECT_FLOAT_EQ(s->direction.x, 0);
  EXPECT_FLOAT_EQ(s->direction.y, 0);
  EXPECT_FLOAT_EQ(s->direction.z, -3);
  EXPECT_FLOAT_EQ(s->exponent, 20);
  EXPECT_FLOAT_EQ(s->cutoff, 35);
  ExpectColor(s->diffuse, 1, 1, 0);
  EXPECT_TRUE(s->IsOn());

  EXPECT_TRUE(lights[1]->IsPositional());
  EXPECT_TRUE(lights[1]->IsOff());
  ExpectColor(lights[1]->diffuse, 1, 0, 0);

  EXPECT_TRUE(lights[2]->IsPositional());
  EXPECT_FALSE(lights[2]->IsSpotlight());
  EXPECT_TRUE(lights[2]->IsOn());
  ExpectColor(lights[2]->diffuse, 0, 0, 0);
}

// A light that is off still belongs to the file, so no directional light is added beside it.
TEST(Reader3dsScene, LightsAllOffStillCount)
{
  std::string off = Object("Off", {Chunk(0x4600, {Floats({0, 0, 0}), Chunk(0x4620)})});
  readertest::Result r = Parse3ds(Edit({Triangle("T"), off}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  ASSERT_EQ(r.scene->lights.CountItems(), 1);
  EXPECT_STREQ(r.scene->lights[0]->name, "Off");
}

TEST(Reader3dsScene, CameraAndLocalAxisLeaveTheGeometryAlone)
{
  std::string camera = Object("Cam", {Chunk(0x4700, {Floats({9, 9, 9, 0, 0, 0, 0, 50})})});
  // The first nine floats swap x and y and the last three move by (5, 5, 5). Applied to the mesh
  // they would take (2, 0, 0) to (5, 7, 5), which the comparison with the plain file would show.
  std::string axis = Chunk(0x4160, {Floats({0, 1, 0, 1, 0, 0, 0, 0, 1, 5, 5, 5})});
  std::string points = Vertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
  std::string face = Faces({{0, 1, 2}});
  Traced with = RunTraced(Edit({camera, Object("T", {TriMesh({points, axis, face})})}));
  readertest::Result without = Parse3ds(Edit({Object("T", {TriMesh({points, face})})}));
  ASSERT_TRUE(with.result.Ok()) << with.result.errors;
  ASSERT_TRUE(without.Ok()) << without.errors;
  // No warning line means that both extra chunks were taken up to their declared ends.
  EXPECT_EQ(with.trace.find("***"), std::string::npos) << with.trace;
  pScene& scene = *with.result.scene;
  EXPECT_EQ(scene.objects.CountItems(), 1);
  // The one light is the directional light that is added when a file has none; the camera
  // contributes neither a light nor an object.
  EXPECT_EQ(scene.lights.CountItems(), 1);
  for (int32 i = 0; i < 3; i++)
    EXPECT_TRUE((*scene.objects[0]->vertices)[i] == (*without.scene->objects[0]->vertices)[i]);
}

// Each mesh chunk makes a scene object of its own, and both carry the name of the object that
// encloses them.
TEST(Reader3dsScene, TwoMeshesInOneObject)
{
  std::string mesh = TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Faces({{0, 1, 2}})});
  readertest::Result r = Parse3ds(Edit({Object("Twin", {mesh, mesh})}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  ASSERT_EQ(r.scene->objects.CountItems(), 2);
  EXPECT_STREQ(r.scene->objects[0]->name, "Twin");
  EXPECT_STREQ(r.scene->objects[1]->name, "Twin");
}

TEST(Reader3dsScene, LongNamesAreKeptWhole)
{
  std::string name = "a material name of forty characters long";
  std::string mesh = Object("T", {TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                           Faces({{0, 1, 2}}, {FaceMaterial(name, {0})})})});
  // The second material's name is the first 16 characters of the long one. A reader that shortened
  // names, or compared just their beginnings, could confuse the two.
  readertest::Result r = Parse3ds(Edit({Material(name), Material(name.substr(0, 16)), mesh}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  EXPECT_EQ(r.scene->objects[0]->faces[0]->material->name, name);
}

// Later versions of the program write longer known chunks: the mismatch line
// is traced and the walk resumes at the chunk's declared end.
TEST(Reader3dsResync, ExtraDataInKnownChunks)
{
  // Declares 20 bytes where three floats need 18, so two bytes are left over. The byte colour
  // after it shows whether the walk finds the next chunk.
  std::string longFloat = ChunkOfLength(0x0010, 20, Floats({0, 0, 1}) + U16(0xABCD));
  std::string color = Chunk(0xA020, {longFloat, RgbByte(0, 255, 0)});
  // The sum is the header, the name "M" with its terminator, the count, one face index and 4 bytes
  // too many: 16 declared, 12 used.
  std::string longMaterialList =
      ChunkOfLength(0x4130, 6 + 2 + 2 + 2 + 4, Name("M") + U16(1) + U16(0) + U32(7));
  std::string mesh = Object("T", {TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                           Faces({{0, 1, 2}}, {longMaterialList})})});
  Traced run = RunTraced(Edit({Material("M", {color}), mesh}));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  std::vector<std::string> lines = Lines(run.trace);
  EXPECT_EQ(lines[6], "        ReadRgbFloatChunk: 20");
  // Offset 50 is where the reader stopped: the float colour starts at 32 and 18 bytes were used.
  // The line ends with the bytes used and the bytes declared.
  EXPECT_EQ(lines[7], "        *** ReadRgbFloatChunk at offset 50, currLen = 18, 20");
  EXPECT_EQ(lines[8], "        ReadRgbByteChunk: 9");
  // Green comes from the byte colour, so the walk did go on at offset 52, the declared end, and
  // not at 50.
  ExpectColor(MaterialNamed(*run.result.scene, "M")->diffuse, 0, 1, 0);
  EXPECT_STREQ(run.result.scene->objects[0]->faces[0]->material->name, "M");
  EXPECT_NE(run.trace.find("*** ReadFaceMaterialChunk at offset"), std::string::npos);
}

TEST(Reader3dsResync, ShortChunkIsReReadFromItsEnd)
{
  // A float colour that says it holds one float: the reader takes three,
  // then the walk goes back to the byte colour that follows the short chunk.
  std::string shortFloat = ChunkOfLength(0x0010, 10, F32(1));
  // The three floats reach 8 bytes into the 9-byte colour behind the short chunk, so the walk has
  // to step back to that colour's header.
  readertest::Result r =
      Parse3ds(Edit({Chunk(0x2100, {shortFloat, RgbByte(0, 0, 255)}), Triangle("T")}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  // Blue can only come from the byte colour. Going on from where the floats ended would have
  // missed it.
  ExpectColor(r.scene->ambientLight, 0, 0, 1);
}

TEST(Reader3dsOpenFaults, BadIndicesAreDroppedWithALine)
{
  // Face 1 uses vertex 3 of a mesh that has vertices 0 to 2. In the material list, 2 is a real
  // face while 5 and 9 are past the three faces of the file.
  std::string mesh = Object(
      "T", {TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                     Faces({{0, 1, 2}, {0, 1, 3}, {2, 1, 0}}, {FaceMaterial("M", {2, 5, 9})})})});
  Traced run = RunTraced(Edit({Material("M"), mesh}));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  pObject& t = *run.result.scene->objects[0];
  ASSERT_EQ(t.CountFaces(), 2);
  // Face 2 of the file has moved up to position 1 and still has material "M". Material lists count
  // faces as the file does, so their numbers must be applied before the bad face is taken out or
  // be adjusted for it.
  EXPECT_EQ((*t.faces[1])[0], 2);
  EXPECT_STREQ(t.faces[1]->material->name, "M");
  EXPECT_NE(run.trace.find("*** face 1 dropped: vertex index 3 not below 3 vertices"),
            std::string::npos);
  // Bad entries in a material list are counted and reported together, unlike a dropped face, which
  // is named.
  EXPECT_NE(run.trace.find("*** 2 face indices not below 3 faces ignored"), std::string::npos);
}

// When the faces are read there are no vertices yet. Checking the indices at that moment would
// drop a good face.
TEST(Reader3dsOpenFaults, FacesBeforeVerticesAreCheckedAtTheEnd)
{
  std::string mesh =
      Object("T", {TriMesh({Faces({{0, 1, 2}}), Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})})});
  readertest::Result r = Parse3ds(Edit({mesh}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  EXPECT_EQ(r.scene->objects[0]->CountFaces(), 1);
}

// The first face list uses vertex 3, which exists just in the first vertex list. Were the lists
// joined instead of replaced, there would be seven vertices and three faces.
TEST(Reader3dsOpenFaults, SecondListsReplaceTheFirst)
{
  std::string mesh =
      Object("T", {TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),
                            Faces({{0, 1, 2}, {1, 3, 2}}),
                            Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Faces({{2, 1, 0}})})});
  readertest::Result r = Parse3ds(Edit({mesh}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pObject& t = *r.scene->objects[0];
  EXPECT_EQ(t.CountVertices(), 3);
  ASSERT_EQ(t.CountFaces(), 1);
  // The second list starts its face with 2, the first list with 0, so this tells which one was
  // kept.
  EXPECT_EQ((*t.faces[0])[0], 2);
}

// Until the name is read there is no material to hold a value. Each early chunk gets a warning
// with its own name, and the parse goes on to the name behind it.
TEST(Reader3dsOpenFaults, ColourBeforeMaterialNameIsIgnored)
{
  std::string material =
      Chunk(0xAFFF, {Chunk(0xA020, {RgbByte(255, 0, 0)}), Chunk(0xA040, {IntPercent(5)}),
                     Chunk(0xA000, {Name("M")})});
  Traced run = RunTraced(Edit({material, Triangle("T")}));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  ExpectColor(MaterialNamed(*run.result.scene, "M")->diffuse, 0.6f, 0.6f, 0.6f);
  EXPECT_NE(run.trace.find("*** MAT_DIFFUSECOLOR before MAT_NAME ignored"), std::string::npos);
  EXPECT_NE(run.trace.find("*** MAT_SHININESS before MAT_NAME ignored"), std::string::npos);
}

// Three bytes remain in EDIT3DS, fewer than the 6 of a header, so they cannot be read as a chunk.
// The warning gives offset 12, with 6 of 9 bytes used, and the walk skips to the declared end at
// 15.
TEST(Reader3dsOpenFaults, TooFewBytesForASubChunkHeader)
{
  std::string edit = ChunkOfLength(0x3D3D, 6 + 3, "abc");
  Traced run = RunTraced(Main({edit, Chunk(0xB000)}));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  EXPECT_NE(run.trace.find("*** ReadEditChunk at offset 12, currLen = 6, 9"), std::string::npos);
  // The chunk after the leftover bytes is found, so they did not end the walk through the main
  // chunk.
  EXPECT_NE(run.trace.find("ReadKeyfChunk: 6"), std::string::npos);
}

}  // namespace
