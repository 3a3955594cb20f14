/*
 * Runs the "off" reader on whole sets of files and checks the scene and the trace that come out.
 * Files writes a header and its siblings into a directory, Header puts the opening name line
 * before the given lines, and Off supplies the reader the tests share. The tests cover the two
 * samples, vertex order, the ways of colouring, faces and colours that are dropped, and the state
 * of the trace after a failure or a refusal.
 */
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SceneChecks.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using readertest::Corners;
using readertest::Reader;
using readertest::Result;
using readertest::TempDir;

const Reader& Off()
{
  static Reader reader("off");
  return reader;
}

// An object's files in a fresh directory; the header is "object.off".
struct Files {
  TempDir dir;
  std::string header;

  // The map goes from file names to their texts; it needs an "object.off" entry, as that is the
  // path Run opens.
  explicit Files(const std::map<std::string, std::string>& files)
  {
    for (const auto& [name, text] : files)
      dir.Write(name, text);
    header = dir.Path() + "/object.off";
  }

  Result Run() const { return Off().Run(header); }

  readertest::Traced RunTraced() const { return Off().RunTraced(header); }
};

// A unit square cut along the diagonal from vertex 1 to vertex 3 into two triangles: four sides
// and the diagonal make the 5 edges.
const char* kSquare = "4 2 5\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 1 2 3\n3 1 3 4\n";

std::string Header(const std::string& lines)
{
  return "name square\n" + lines;
}

TEST(OffScene, SampleCubeWithPalette)
{
  Result result = Off().Run(VELURN_SAMPLES_DIR "/off/cube.off");
  ASSERT_TRUE(result.Ok()) << result.errors;
  const pScene& scene = *result.scene;
  EXPECT_STREQ(scene.name, "cube.off");
  ASSERT_EQ(scene.objects.CountItems(), 1);
  pObject* cube = scene.objects[0];
  EXPECT_STREQ(cube->name, "cube.geom");
  EXPECT_EQ(cube->CountVertices(), 8);
  ASSERT_EQ(cube->CountFaces(), 6);
  // Corners are held counted from 0, while the geometry file numbers its vertices from 1.
  EXPECT_EQ(Corners(*cube->faces[0]), (std::vector<int32>{0, 3, 2, 1}));
  // The default material has index 0 in the scene, so the palette's colours start at "material 1";
  // the sixth face ends on the default.
  const char* materials[] = {"material 1", "material 1", "material 2",
                             "material 2", "material 3", "default material"};
  for (int i = 0; i < 6; i++)
    EXPECT_STREQ(cube->faces[i]->material->name, materials[i]);
  pMaterial* first = scene.materials[1];
  EXPECT_EQ(first->diffuse, pSpectra(0.8f, 0.1f, 0.1f));
  // A palette colour sets the diffuse part only; ambient, specular and the shininess of 40 are
  // fixed values of the palette form.
  EXPECT_EQ(first->ambient, pSpectra(0.1f, 0.1f, 0.1f));
  EXPECT_EQ(first->specular, pSpectra(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(first->shininess, 40.0f);
  pMaterial* fallback = scene.materials[0];
  EXPECT_EQ(fallback->diffuse, pSpectra(0.4f, 0.4f, 0.4f));
  EXPECT_EQ(fallback->specular, pSpectra(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(scene.ambientLight, pSpectra(0.6f, 0.6f, 0.6f));
  EXPECT_NEAR(scene.sphere.radius, 1.0f, 1e-5f);
}

TEST(OffScene, SampleTetraIsClockwiseWithFaceColours)
{
  Result result = Off().Run(VELURN_SAMPLES_DIR "/off/tetra.off");
  ASSERT_TRUE(result.Ok()) << result.errors;
  const pScene& scene = *result.scene;
  pObject* tetra = scene.objects[0];
  ASSERT_EQ(tetra->CountFaces(), 4);
  EXPECT_EQ(Corners(*tetra->faces[0]), (std::vector<int32>{2, 1, 0}));
  // Faces of one colour share its material; per-face materials shine at 60.
  EXPECT_EQ(tetra->faces[0]->material, tetra->faces[2]->material);
  EXPECT_NE(tetra->faces[0]->material, tetra->faces[1]->material);
  // The default material and three colours: four faces, two of which share one.
  EXPECT_EQ(scene.materials.CountItems(), 4);
  pMaterial* orange = tetra->faces[0]->material;
  // In the per-face form the colour is both ambient and diffuse, unlike the palette's fixed
  // ambient of 0.1.
  EXPECT_EQ(orange->ambient, pSpectra(1, 0.5f, 0));
  EXPECT_EQ(orange->shininess, 60.0f);
  // Reversed faces of a tetrahedron point outwards.
  const pPointsArray& p = *tetra->vertices;
  // The cross product of two edges gives the face's normal, and the sum of the corners is three
  // times its centre. A positive dot product means the normal points away from the origin, which
  // is outwards as long as the origin lies inside the solid. For corners (1,0,0), (0,1,0), (0,0,1)
  // the normal and the sum are both (1,1,1), giving 3; with two corners swapped it is -3.
  for (int32 i = 0; i < 4; i++) {
    const pFace& f = *tetra->faces[i];
    pPoint3 a = p[f[0]], b = p[f[1]], c = p[f[2]];
    float nx = (b.y - a.y) * (c.z - a.z) - (b.z - a.z) * (c.y - a.y);
    float ny = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
    float nz = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    float cx = a.x + b.x + c.x, cy = a.y + b.y + c.y, cz = a.z + b.z + c.z;
    EXPECT_GT(nx * cx + ny * cy + nz * cz, 0.0f) << "face " << i;
  }
}

TEST(OffScene, VertexOrderAndEqualVertices)
{
  // The first two vertices are equal. Merging them would leave 2 vertices and a face with a
  // repeated corner.
  const char* twins = "3 1 0\n0 0 0\n0 0 0\n1 0 0\n3 1 2 3\n";
  for (const char* order :
       {"", "vertex_order default s counter-clockwise\n", "vertex_order default s clockwise\n"}) {
    SCOPED_TRACE(order);
    Files files({{"object.off", Header(std::string(order) + "geometry indexed_poly fff t.geom\n")},
                 {"t.geom", twins}});
    Result result = files.Run();
    ASSERT_TRUE(result.Ok()) << result.errors;
    pObject* object = result.scene->objects[0];
    EXPECT_EQ(object->CountVertices(), 3);  // equal vertices stay apart
    // The blank before "clockwise" matters: "counter-clockwise" contains the word too, but after a
    // hyphen. Only the clockwise order turns the corners round.
    std::vector<int32> expected = std::string(order).find(" clockwise") != std::string::npos
                                      ? std::vector<int32>{2, 1, 0}
                                      : std::vector<int32>{0, 1, 2};
    EXPECT_EQ(Corners(*object->faces[0]), expected);
  }
}

TEST(OffScene, DefaultColour)
{
  Files files({{"object.off", Header("polygon_colors default fff 1 0 0\n"
                                     "geometry indexed_poly fff sq.geom\n")},
               {"sq.geom", kSquare}});
  auto [result, trace] = files.RunTraced();
  ASSERT_TRUE(result.Ok()) << result.errors;
  const pScene& scene = *result.scene;
  // The colour goes into the default material instead of adding one, so the faces need no material
  // of their own.
  ASSERT_EQ(scene.materials.CountItems(), 1);
  pMaterial* material = scene.materials[0];
  EXPECT_EQ(material->diffuse, pSpectra(1, 0, 0));
  EXPECT_EQ(material->ambient, pSpectra(1, 0, 0));
  EXPECT_EQ(material->specular, pSpectra(0.7f, 0.7f, 0.7f));
  EXPECT_EQ(material->shininess, 60.0f);
  EXPECT_EQ(scene.objects[0]->faces[1]->material, material);
  // A search with rfind from position 0 can match only at the start, so this checks how the trace
  // begins; its lines follow the order of the header.
  EXPECT_EQ(trace.rfind("color by default: [1 0 0]\ngeometry in sq.geom/sq.geom\n", 0), 0u)
      << trace;
}

TEST(OffScene, ColoursFileForms)
{
  struct Case {
    const char* what;
    const char* colors;
    // The count includes the default material.
    int32 materials;
    const char* second;  // the second face's material
  };
  // In the palette case the face numbers are 2 and 0, so the second face goes back to the default.
  // The colour 0.4 0.4 0.4 equals the default's diffuse, so it is found at index 0 and no material
  // is added. In the last case the 0 selects the per-face form: its single colour goes to the
  // first face, and the second keeps the default.
  const Case cases[] = {
      {"palette", "2 2\n1 0 0\n0 1 0\n2\n0\n", 3, "default material"},
      {"per face", "2\n1 0 0\n0 0 1\n", 3, "material 2"},
      // A second number on the next line is the first colour's red.
      {"per face, count alone on its line", "2\n1\n0 0\n0 0 1\n", 3, "material 2"},
      {"per face, the default's colour", "2\n0.4 0.4 0.4\n0.4 0.4 0.4\n", 1, "default material"},
      {"palette of zero faces reads per face", "1 0\n1 1 1\n", 2, "default material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The geometry line comes first, because colours are given to faces that already exist.
    Files files({{"object.off", Header("geometry indexed_poly fff sq.geom\n"
                                       "polygon_colors indexed fff sq.col\n")},
                 {"sq.geom", kSquare},
                 {"sq.col", c.colors}});
    Result result = files.Run();
    ASSERT_TRUE(result.Ok()) << result.errors;
    EXPECT_EQ(result.scene->materials.CountItems(), c.materials);
    EXPECT_STREQ(result.scene->objects[0]->faces[1]->material->name, c.second);
  }
}

TEST(OffScene, TwoGeometriesColourTheFirstOnly)
{
  // Four equal colours meet a first object of two faces: two are used and share "material 1", two
  // are dropped. They do not run on into the second object, whose faces keep the default.
  Files files({{"object.off", Header("geometry indexed_poly fff a.geom\n"
                                     "geometry indexed_poly fff b.geom\n"
                                     "polygon_colors generic fff ab.col\n")},
               {"a.geom", kSquare},
               {"b.geom", kSquare},
               {"ab.col", "4\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n"}});
  auto [result, trace] = files.RunTraced();
  ASSERT_TRUE(result.Ok()) << result.errors;
  const pScene& scene = *result.scene;
  ASSERT_EQ(scene.objects.CountItems(), 2);
  EXPECT_STREQ(scene.objects[1]->name, "b.geom");
  EXPECT_STREQ(scene.objects[0]->faces[1]->material->name, "material 1");
  EXPECT_STREQ(scene.objects[1]->faces[0]->material->name, "default material");
  EXPECT_NE(trace.find("2 face colours dropped: no such face or material\n"), std::string::npos)
      << trace;
}

TEST(OffScene, ColourIndicesPastTheListsAreDropped)
{
  struct Case {
    const char* what;
    const char* header;
    const char* colors;
    int32 dropped;
  };
  // With a palette of one colour the valid numbers are 0 and 1, so 2 and -1 are both dropped.
  // Three numbers for the square's two faces lose the third. When the colours come before the
  // geometry there is no object yet, so both are dropped, yet the parse still succeeds.
  const Case cases[] = {
      {"material numbers beyond the palette",
       "geometry indexed_poly fff sq.geom\n"
       "polygon_colors indexed fff sq.col\n",
       "1 2\n1 0 0\n2\n-1\n", 2},
      {"more faces than the object",
       "geometry indexed_poly fff sq.geom\n"
       "polygon_colors indexed fff sq.col\n",
       "1 3\n1 0 0\n1\n1\n1\n", 1},
      {"colours before any object",
       "polygon_colors indexed fff sq.col\n"
       "geometry indexed_poly fff sq.geom\n",
       "1 2\n1 0 0\n1\n1\n", 2},
      {"per-face colours before any object",
       "polygon_colors generic fff sq.col\n"
       "geometry indexed_poly fff sq.geom\n",
       "2\n1 0 0\n0 1 0\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files files({{"object.off", Header(c.header)}, {"sq.geom", kSquare}, {"sq.col", c.colors}});
    auto [result, trace] = files.RunTraced();
    ASSERT_TRUE(result.Ok()) << result.errors;
    std::string line = std::to_string(c.dropped) + " face colours dropped";
    EXPECT_NE(trace.find(line), std::string::npos) << trace;
    const pScene& scene = *result.scene;
    // Whatever was dropped, a face must still point to a material that the scene lists.
    for (int32 i = 0; i < scene.objects[0]->CountFaces(); i++) {
      pMaterial* m = scene.objects[0]->faces[i]->material;
      EXPECT_GE(scene.materials.Search(m->name), 0);
    }
  }
}

TEST(OffScene, FacesNamingMissingVerticesAreDropped)
{
  // Of the five faces only the first is kept. The others name vertex 4 of 3, name vertex 0, have
  // two corners, or name 4294967297, which cut to 32 bits would be 1 and pass for a real vertex.
  Files files({{"object.off", Header("geometry indexed_poly fff bad.geom\n")},
               {"bad.geom",
                "3 5 0\n0 0 0\n1 0 0\n0 1 0\n"
                "3 1 2 3\n3 1 2 4\n3 0 1 2\n2 1 2\n3 1 2 4294967297\n"}});
  auto [result, trace] = files.RunTraced();
  ASSERT_TRUE(result.Ok()) << result.errors;
  pObject* object = result.scene->objects[0];
  ASSERT_EQ(object->CountFaces(), 1);
  EXPECT_EQ(Corners(*object->faces[0]), (std::vector<int32>{0, 1, 2}));
  // The face's own line shows corners counted from 0 and the message counts from 1, so the 3 at
  // its end is the vertex 4 complained of.
  for (const char* line : {"    3 0 1 3\n    face 2 dropped: vertex 4 is not in 1..3\n",
                           "face 3 dropped: vertex 0 is not in 1..3\n",
                           "face 4 dropped: 2 corners, a polygon needs 3\n",
                           "face 5 dropped: vertex 4294967297 is not in 1..3\n"})
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
}

// A parse that fails inside a face leaves its line unfinished and two levels
// open: the line is ended and the next file's trace is as a fresh parser's.
TEST(OffScene, AFailedParseLeavesTheTraceAsItFoundIt)
{
  const std::string header = Header("geometry indexed_poly fff g.geom\n");
  // The blanks at the end let the corner count through: without them " 1 2" is 4 bytes, room for
  // only two numbers of 2 bytes. The parse then fails on the third number, with the face's line
  // half written.
  Files bad({{"object.off", header}, {"g.geom", "3 1 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2      "}});
  Files good({{"object.off", header}, {"g.geom", kSquare}});
  // One parser takes the broken files and then the good ones, so anything left over from the
  // failure would show in the second trace.
  std::unique_ptr<QEVparser> parser(Off().NewParser());
  readertest::Traced failed = Off().RunTraced(*parser, bad.header);
  ASSERT_NE(failed.result.parse, 0);
  EXPECT_EQ(failed.trace.back(), '\n') << failed.trace;
  readertest::Traced again = Off().RunTraced(*parser, good.header);
  ASSERT_TRUE(again.result.Ok()) << again.result.errors;
  EXPECT_EQ(again.trace, Off().RunTraced(good.header).trace);
}

TEST(OffScene, RefusesOtherFormatsAndKeepsTheTraceState)
{
  TempDir dir;
  std::unique_ptr<QEVparser> parser(Off().NewParser());
  QEVtextBufferedOutput* trace = parser->GetTraceOutput();
  // Both states are tried, since a refusal that always left the trace at one fixed setting would
  // pass with a single value.
  for (bool silent : {false, true}) {
    trace->SetSilent(silent);
    Result result = Off().Run(*parser, dir.Write("x.dxf", "0\nSECTION\n2\nENTITIES\n0\nEOF\n"));
    EXPECT_NE(result.setInput, 0);
    EXPECT_EQ(trace->IsSilent(), silent);
  }
}

}  // namespace
