/*
 * Reads small NFF texts and checks the scene that comes out: camera, lights, materials, the mesh
 * and the trace of skipped input. Polygons and patches are gathered in object 0, which exists even
 * when it is empty, while each sphere, cone or torus adds an object after it. Material 0 is
 * likewise the default one, and the file's fills follow from index 1. Tests that use Read get the
 * viewpoint block put in front of their text; the NffStart tests write out the whole input, as the
 * place of that block is what they vary.
 */
#include "addons/contract/testing/SceneChecks.h"
#include "addons/nff/tests/NffTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using nfftest::kViewpoint;
using readertest::ExpectColor;
using readertest::Reader;

namespace {

// The reader is built on the first call and shared by the tests; state that belongs to one load
// sits in the parser or the result.
const Reader& Nff()
{
  static const Reader reader("nff");
  return reader;
}

std::unique_ptr<pScene> Read(const std::string& body)
{
  readertest::Result result = Nff().RunBytes(kViewpoint + body);
  // An ASSERT macro returns without a value, so it cannot be used in a function that returns one.
  EXPECT_TRUE(result.Ok()) << result.errors;
  return std::move(result.scene);
}

}  // namespace

TEST(NffScene, ViewpointAloneGivesEmptyMeshDefaultMaterialAndLight)
{
  std::unique_ptr<pScene> scene = Read("");
  ASSERT_TRUE(scene);
  EXPECT_STREQ(scene->name, "input");
  ASSERT_EQ(scene->objects.CountItems(), 1);
  EXPECT_STREQ(scene->objects[0]->name, "input");
  EXPECT_EQ(scene->objects[0]->CountVertices(), 0);
  EXPECT_EQ(scene->objects[0]->CountFaces(), 0);

  // No fill was given, so the default material is the only one.
  ASSERT_EQ(scene->materials.CountItems(), 1);
  pMaterial* m = scene->materials[0];
  EXPECT_STREQ(m->name, "default material");
  ExpectColor(m->ambient, 0.1f, 0.1f, 0.1f);
  ExpectColor(m->diffuse, 0.4f, 0.5f, 0.6f);
  ExpectColor(m->specular, 0.4f, 0.4f, 0.4f);
  EXPECT_FLOAT_EQ(m->shininess, 40.0f);

  // A file without lights still gets one, directional where the file's own lights are positional.
  ASSERT_EQ(scene->lights.CountItems(), 1);
  EXPECT_STREQ(scene->lights[0]->name, "directional light 1");
  EXPECT_TRUE(scene->lights[0]->IsDirectional());
  ExpectColor(scene->ambientLight, 0.6f, 0.6f, 0.6f);
}

TEST(NffScene, BackgroundColour)
{
  std::unique_ptr<pScene> scene = Read("b 0.1 0.2 0.3\n");
  ASSERT_TRUE(scene);
  ExpectColor(scene->background, 0.1f, 0.2f, 0.3f);
  EXPECT_TRUE(scene->backgroundGiven);
  // The flag tells a colour set by the file from the default background.
  EXPECT_FALSE(Read("")->backgroundGiven);
}

// The viewpoint is the file's camera: from (0, 0, 5) towards the origin,
// y up; the scene's view keeps eye and target negated. The light the frame
// adds without one of the file's stands in for none.
TEST(NffScene, TheViewpointIsTheFilesCamera)
{
  std::unique_ptr<pScene> scene = Read("p 3\n-1 0 0\n1 0 0\n0 1 0\n");
  ASSERT_TRUE(scene);
  ASSERT_TRUE(scene->hasFileView);
  const pViewSys& view = scene->fileView;
  // n points from the target back to the eye, against the line of sight, and u is v cross n: (0,
  // 1, 0) x (0, 0, 1) = (1, 0, 0).
  EXPECT_TRUE(view.n.Eq(pVector3(0, 0, 1), 1e-5f));
  EXPECT_TRUE(view.v.Eq(pVector3(0, 1, 0), 1e-5f));
  EXPECT_TRUE(view.u.Eq(pVector3(1, 0, 0), 1e-5f));
  // Fitted as the scene is: the triangle's sphere about its middle.
  float f = 1 / scene->unnormalizedSphere.radius;
  const pPoint3& c = scene->unnormalizedSphere.center;
  // Eye and target are 5 apart in the file; moving the scene does not change that length, only the
  // scale f does.
  EXPECT_NEAR(view.distance, 5 * f, 1e-4f);
  // Fitting moves the sphere's centre to the origin and then scales by f, so the eye's z becomes
  // (5 - c.z) * f. The minus sign undoes the negation with which the view stores its points.
  EXPECT_NEAR(-view.from.z, (5 - c.z) * f, 1e-4f);
  EXPECT_NEAR(-view.to.y, (0 - c.y) * f, 1e-4f);
  ASSERT_EQ(scene->lights.CountItems(), 1);
  EXPECT_TRUE(scene->lights[0]->IsStandIn());

  std::unique_ptr<pScene> lit = Read("l 1 2 3\n");
  ASSERT_TRUE(lit);
  EXPECT_FALSE(lit->lights[0]->IsStandIn());
}

TEST(NffScene, LightsAreNumberedAndTakeTheDefaultColourWithoutOne)
{
  // The sphere keyword after the first light is no number: default colour.
  std::unique_ptr<pScene> scene = Read("l 1 2 3\ns 0 0 0 1\nl 4 5 6 1 0.5 0\n");
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->lights.CountItems(), 2);
  pLight* first = scene->lights[0];
  pLight* second = scene->lights[1];
  EXPECT_STREQ(first->name, "light 1");
  EXPECT_STREQ(second->name, "light 2");
  EXPECT_TRUE(first->IsPositional());
  ExpectColor(first->ambient, 0.2f, 0.2f, 0.2f);
  ExpectColor(first->diffuse, 0.25f, 0.3f, 0.3f);
  ExpectColor(first->specular, 0.7f, 0.7f, 0.7f);
  ExpectColor(second->diffuse, 1.0f, 0.5f, 0.0f);
  // The empty mesh and the sphere.
  EXPECT_EQ(scene->objects.CountItems(), 2);
}

TEST(NffScene, IntegerLightColourIsReadAsAColour)
{
  // Whole numbers after the position must count as a colour just as 0.5 does.
  std::unique_ptr<pScene> scene = Read("l 1 2 3 1 1 0\n");
  ASSERT_TRUE(scene);
  ExpectColor(scene->lights[0]->diffuse, 1.0f, 1.0f, 0.0f);
}

// The fill's numbers are not taken over as they stand. A specular of 2 is cut to 1 while 0.3 is
// kept, and the shininess values 30 and 4 come out as 128 and 20. The 0.5 after the colour does
// not dim the diffuse colour.
TEST(NffScene, FillsMakeNumberedMaterialsWithClampedSpecularAndShininess)
{
  std::unique_ptr<pScene> scene = Read(
      "f 1 0 0 0.5 2 30 0 1\np 3\n0 0 0\n1 0 0\n0 1 0\n"
      "f 0 1 0 0.5 0.3 4 0 1\np 3\n0 0 1\n1 0 1\n0 1 1\n");
  ASSERT_TRUE(scene);
  // The default material and one for each fill.
  ASSERT_EQ(scene->materials.CountItems(), 3);
  pMaterial* first = scene->materials[1];
  pMaterial* second = scene->materials[2];
  EXPECT_STREQ(first->name, "material 1");
  EXPECT_STREQ(second->name, "material 2");
  ExpectColor(first->ambient, 0.2f, 0.2f, 0.2f);
  ExpectColor(first->diffuse, 1.0f, 0.0f, 0.0f);
  ExpectColor(first->specular, 1.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(first->shininess, 128.0f);
  ExpectColor(second->specular, 0.3f, 0.3f, 0.3f);
  EXPECT_FLOAT_EQ(second->shininess, 20.0f);

  // A change of fill does not start a new object: both faces are in the one mesh and differ in the
  // material they point to.
  pObject* mesh = scene->objects[0];
  ASSERT_EQ(mesh->CountFaces(), 2);
  EXPECT_EQ(mesh->faces[0]->material, first);
  EXPECT_EQ(mesh->faces[1]->material, second);
}

TEST(NffScene, PolygonsAndPatchesShareEqualCornersInOneMesh)
{
  // The patch's normals are skipped, and its first two corners are the
  // polygon's last two.
  std::unique_ptr<pScene> scene = Read(
      "p 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
      "pp 3\n1 1 0 9 9 9\n0 1 0 9 9 9\n0.5 2 0 9 9 9\n");
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->objects.CountItems(), 1);
  pObject* mesh = scene->objects[0];
  // Four corners of the polygon and three of the patch, less the two they share.
  EXPECT_EQ(mesh->CountVertices(), 5);
  ASSERT_EQ(mesh->CountFaces(), 2);
  pFace* quad = mesh->faces[0];
  pFace* patch = mesh->faces[1];
  ASSERT_EQ(quad->CountVertices(), 4);
  // Vertices are numbered in the order they first appear, so the first polygon gets 0 to 3 and the
  // patch's only new corner gets 4.
  for (int i = 0; i < 4; i++)
    EXPECT_EQ((*quad)[i], i);
  ASSERT_EQ(patch->CountVertices(), 3);
  EXPECT_EQ((*patch)[0], 2);
  EXPECT_EQ((*patch)[1], 3);
  EXPECT_EQ((*patch)[2], 4);
  EXPECT_STREQ(patch->material->name, "default material");
  // As read: x from 0 to 1, y from 0 to 2.
  EXPECT_FLOAT_EQ(scene->unnormalizedSphere.center.x, 0.5f);
  EXPECT_FLOAT_EQ(scene->unnormalizedSphere.center.y, 1.0f);
}

// One shape command and the size of the object it should give.
struct PrimitiveCase {
  const char* command;
  int32 vertices;
  int32 faces;
  // The mesh is empty in these cases, so this is the bounding radius of the shape alone.
  float radius;  // of the scene as read
};

class NffPrimitive : public testing::TestWithParam<PrimitiveCase> {};

TEST_P(NffPrimitive, BuildsOneLatheObjectWithTheCurrentMaterial)
{
  const PrimitiveCase& c = GetParam();
  // The fill comes before the shape because a shape takes the material current when it is read.
  std::unique_ptr<pScene> scene = Read(std::string("f 1 0 0 1 0 1 0 1\n") + c.command + "\n");
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->objects.CountItems(), 2);
  pObject* spin = scene->objects[1];
  EXPECT_STREQ(spin->name, "spin 1");
  EXPECT_EQ(spin->CountVertices(), c.vertices);
  ASSERT_EQ(spin->CountFaces(), c.faces);
  EXPECT_STREQ(spin->faces[0]->material->name, "material 1");
  EXPECT_NEAR(scene->unnormalizedSphere.radius, c.radius, 1e-4);
}

// The cone's 32 faces are 16 on the side and 16 in the base; the cylinder has 16 bands and 16
// faces in each cap, 48 in all. Both are 2 high with radius 1, so their rims lie sqrt(1 + 1) from
// the middle. The torus reaches 2 + 0.5 from its centre. Negative radii give the same sizes as
// positive ones.
INSTANTIATE_TEST_SUITE_P(Commands, NffPrimitive,
                         testing::Values(
                             // 12 subdivisions both ways: 12 x 11 + 2 vertices, 12 x 12 faces.
                             PrimitiveCase{"s 0 0 0 -2", 134, 144, 2.0f},
                             // A pure cone: apex, base centre and one ring of 16.
                             PrimitiveCase{"c 0 0 0 1 0 2 0 0", 18, 32, std::sqrt(1.0f + 1.0f)},
                             // A cylinder with negative radii: two rings, two caps, 16 bands.
                             PrimitiveCase{"c 0 0 0 -1 0 2 0 -1", 34, 48, std::sqrt(2.0f)},
                             // 16 x 16: 16 x 17 vertices (the seam is not welded), 256 quads.
                             PrimitiveCase{"t 0 0 0 0 1 0 2 0.5 0.5", 272, 256, 2.5f}));

TEST(NffScene, UnknownCommandsCostTheirLineOnly)
{
  // A second viewpoint, and a polygon given one vertex line too many.
  readertest::Traced run = Nff().RunBytesTraced(kViewpoint +
                                                    "v\n"
                                                    "p 3\n0 0 0\n1 0 0\n0 1 0\n"
                                                    "2 2 2\n"
                                                    "foo bar\n"
                                                    "s 0 0 0 1\n");
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  // The mesh and the sphere: reading picks up again on the line after an unknown word.
  EXPECT_EQ(run.result.scene->objects.CountItems(), 2);
  EXPECT_EQ(run.result.scene->objects[0]->CountFaces(), 1);
  EXPECT_NE(run.trace.find("line 8: unknown token (260 v v)\n"), std::string::npos) << run.trace;
  EXPECT_NE(run.trace.find("line 13: unknown token (257 <number> 2)\n"), std::string::npos)
      << run.trace;
  EXPECT_NE(run.trace.find("line 14: unknown token (258 <word> foo)\n"), std::string::npos)
      << run.trace;
  // Each polygon vertex read is traced as a point.
  EXPECT_NE(run.trace.find("(0 0 0)(1 0 0)(0 1 0)line 13"), std::string::npos) << run.trace;
}

TEST(NffScene, CommentsAndBlankLinesAreSkipped)
{
  std::unique_ptr<pScene> scene = Read("# a comment with p 3 in it\n\n  b 1 1 1 # trailing\n");
  ASSERT_TRUE(scene);
  ExpectColor(scene->background, 1.0f, 1.0f, 1.0f);
  // The "p 3" inside the comment must not start a polygon.
  EXPECT_EQ(scene->objects[0]->CountFaces(), 0);
}

// A face is built from its first three corners' normal: a shorter polygon
// is read, traced and dropped, and leaves no vertex behind.
TEST(NffScene, PolygonsOfFewerThanThreeVerticesAreDropped)
{
  readertest::Traced run = Nff().RunBytesTraced(kViewpoint +
                                                    "p 2\n0 0 0\n1 0 0\n"
                                                    "pp 0\n"
                                                    "p 3\n0 0 0\n1 0 0\n0 1 0\n");
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  pObject* mesh = run.result.scene->objects[0];
  EXPECT_EQ(mesh->CountFaces(), 1);
  EXPECT_EQ(mesh->CountVertices(), 3);
  EXPECT_NE(run.trace.find("line 8: polygon of 2 vertices dropped, 3 needed\n"), std::string::npos)
      << run.trace;
  EXPECT_NE(run.trace.find("line 11: polygon of 0 vertices dropped, 3 needed\n"), std::string::npos)
      << run.trace;
}

// The text opens with a word that is no NFF command here, so setting the input fails. A caller may
// try several readers on one file, so the failed try must neither write to the trace nor change
// its silent flag, whichever way that was set.
TEST(NffScene, ProbingAnotherFormatLeavesTheTraceAsItWas)
{
  readertest::TempDir dir;
  std::string other = dir.Write("other", "nff\nversion 2.1\ncube\n");
  for (bool silent : {false, true}) {
    // A fresh parser for each pass, so the trace starts out empty and its length shows what this
    // try alone wrote.
    std::unique_ptr<QEVparser> parser(Nff().NewParser());
    QEVtextBufferedOutput* trace = parser->GetTraceOutput();
    trace->SetOutputs(QEV_OUTPUT_KEEP);
    trace->SetSilent(silent);
    readertest::Result result = Nff().Run(*parser, other);
    EXPECT_NE(result.setInput, 0);
    EXPECT_EQ(trace->IsSilent(), silent);
    EXPECT_EQ(trace->Length(), 0u);
  }
}

TEST(NffScene, OneParserReadsFilesInTurn)
{
  readertest::TempDir dir;
  std::unique_ptr<QEVparser> parser(Nff().NewParser());
  // Cut off inside a polygon after a good viewpoint, so the failure comes in the parse, with a
  // scene already under way.
  readertest::Result bad = Nff().Run(*parser, dir.Write("bad", kViewpoint + "p 3\n0 0"));
  EXPECT_NE(bad.parse, 0);
  EXPECT_FALSE(bad.scene);
  readertest::Result good =
      Nff().Run(*parser, dir.Write("good", kViewpoint + "l 0 0 0\np 3\n0 0 0\n1 0 0\n0 1 0\n"));
  ASSERT_TRUE(good.Ok()) << good.errors;
  // Exactly one light and one face: nothing of the failed load is carried into the next scene.
  EXPECT_EQ(good.scene->lights.CountItems(), 1);
  EXPECT_EQ(good.scene->objects[0]->CountFaces(), 1);
}

// As the procedural database programs write: background and lights before
// the viewpoint block, or no viewpoint block at all.
TEST(NffStart, CommandsMayComeBeforeTheViewpointOrWithoutOne)
{
  struct Case {
    const char* name;
    std::string text;
    // Objects include the mesh, faces are those of the mesh alone, and lights are those written in
    // the file. TorusFirst thus expects 2 objects but 0 faces.
    long objects, faces, lights;
  } cases[] = {
      {"BackgroundFirst",
       "b 0.078 0.361 0.753\n" + kViewpoint
           + "l 4 3 2\nf 1 0.9 0.7 0.5 0.5 45 0 1\n"
             "s 0 0 0 0.5\nc 0 0 0 1 0 1 0 0.5\np 3\n0 0 0\n1 0 0\n0 1 0\n",
       3, 1, 1},
      {"NoViewpoint", "s 0 0 0 1\np 3\n0 0 0\n1 0 0\n0 1 0\n", 2, 1, 0},
      {"CommentThenLight", "# lights\nl 1 2 3\n", 1, 0, 1},
      {"PolygonFirst", "p 3\n0 0 0\n1 0 0\n0 1 0\n", 1, 1, 0},
      {"PatchFirst", "pp 3\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n", 1, 1, 0},
      {"TorusFirst", "t 0 0 0 0 1 0 2 0.5 0.5\n", 2, 0, 0},
  };
  for (const Case& c : cases) {
    // Names the case in a failure message, as the checks are shared by the whole table.
    SCOPED_TRACE(c.name);
    readertest::Result result = Nff().RunBytes(c.text);
    ASSERT_TRUE(result.Ok()) << result.errors;
    pScene& scene = *result.scene;
    EXPECT_EQ(scene.objects.CountItems(), c.objects);
    EXPECT_EQ(scene.objects[0]->CountFaces(), c.faces);
    // Without a light of the file the scene gets its default light.
    EXPECT_EQ(scene.lights.CountItems(), std::max(c.lights, 1L));
    // The file's lights are positional and the default one is directional, so this tells which of
    // them light 0 is.
    EXPECT_EQ(scene.lights[0]->IsPositional(), c.lights > 0);
  }
}

TEST(NffStart, AViewpointAfterCommandsIsReadAsABlockAndASecondOneIsUnknown)
{
  readertest::Traced run =
      Nff().RunBytesTraced("b 1 1 1\n" + kViewpoint + "v\nfrom 1 2 3\ns 0 0 0 1\n");
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  EXPECT_NE(run.trace.find("line 9: unknown token (260 v"), std::string::npos) << run.trace;
  // The second "v" opens no block, so "from" is met as a command of its own and reported too.
  EXPECT_NE(run.trace.find("line 10: unknown token (261 from"), std::string::npos) << run.trace;
  EXPECT_EQ(run.result.scene->objects.CountItems(), 2);
}
