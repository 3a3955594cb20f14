/*
 * Checks the scene that the 3d2 reader builds from well-formed files: materials, vertices, lights,
 * names and the dropping of bad faces. The tests fill a Header, build the file with Scene, run it
 * and stop at once if the run failed, because the later lines use the scene. Positions are
 * compared after Unnormalize; tests of the trace go through RunTraced instead.
 */
#include "addons/3d2/tests/Cad3dFixtures.h"
#include "addons/contract/testing/SceneChecks.h"

#include <gtest/gtest.h>

using namespace cad3dtest;

namespace {

using readertest::ExpectColorNear;
using readertest::ExpectPointNear;
using readertest::ReaderLines;

// Values read as bytes, fractions or scaled integers.
const float kNear = 1e-4f;

TEST(Cad3dScene, PaletteMaterialsAndFaceColourWords)
{
  Header h;
  // Each colour channel is four bits over 15: 0x0F00 gives 15, 0, 0 and so pure red, and 0x0777
  // gives 7 / 15 = 0.4667 in all three.
  h.palette[0] = 0x0F00;
  h.palette[1] = 0x0777;
  h.palette[3] = 0xF0F0;  // the top four bits are not part of the colour
  // The low four bits pick the material: 0x0023 gives 3 and 0x7FF1 gives 1.
  auto r = Cad3dReader().RunBytes(Scene({Object("desk", {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}},
                                                {{0, 1, 2, 0x0023}, {2, 1, 0, 0x7FF1}})},
                                        h));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  ASSERT_EQ(s.materials.CountItems(), 16);
  EXPECT_STREQ(s.materials[15]->name, "material 15");
  ExpectColorNear(s.materials[0]->diffuse, 1, 0, 0, kNear);
  ExpectColorNear(s.materials[0]->ambient, 1, 0, 0, kNear);
  ExpectColorNear(s.materials[1]->diffuse, 0.4667f, 0.4667f, 0.4667f, kNear);
  ExpectColorNear(s.materials[3]->diffuse, 0, 1, 0, kNear);
  ExpectColorNear(s.materials[1]->specular, 0.5f, 0.5f, 0.5f, kNear);
  EXPECT_FLOAT_EQ(s.materials[1]->shininess, 10.0f);
  pObject& o = *s.objects[0];
  EXPECT_STREQ(o.name, "desk");
  ASSERT_EQ(o.faces.CountItems(), 2);
  EXPECT_EQ(o.faces[0]->material, s.materials[3]);
  EXPECT_EQ(o.faces[1]->material, s.materials[1]);
  // The reader keeps the library's ambient light.
  ExpectColorNear(s.ambientLight, 0.2f, 0.2f, 0.2f, kNear);
}

TEST(Cad3dScene, VerticesAreHundredths)
{
  // The first object has no faces and must still be kept, or the triangle would not be at index 1.
  auto r = Cad3dReader().RunBytes(
      Scene({Object("v", {{150, -20, 3}, {-150, 20, -3}}, {}), Triangle("t")}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  r.scene->Unnormalize();
  ExpectPointNear((*r.scene->objects[0]->vertices)[0], 1.5f, -0.2f, 0.03f, kNear);
  ExpectPointNear((*r.scene->objects[1]->vertices)[1], 1.0f, 0.0f, 0.0f, kNear);
}

TEST(Cad3dScene, SwitchedOnLightsArePositionalWithTheirBrightness)
{
  Header h;
  // A nonzero switch turns a light on, so 5 counts as well as 1, and the second light is left out
  // despite its brightness. Brightness is in tenths: 7 becomes 0.7 and 10 becomes 1.
  h.lights[0] = {1, 7, {300, 200, 100}};
  h.lights[1] = {0, 9, {1, 2, 3}};
  h.lights[2] = {5, 10, {-100, 0, 50}};
  auto r = Cad3dReader().RunBytes(Scene({Triangle("t")}, h));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  ASSERT_EQ(s.lights.CountItems(), 2);
  EXPECT_STREQ(s.lights[0]->name, "light A");
  // The name follows the light's place in the header, not its index in the scene's list.
  EXPECT_STREQ(s.lights[1]->name, "light C");
  ASSERT_TRUE(s.lights[0]->IsPositional());
  ExpectColorNear(s.lights[0]->ambient, 0.7f, 0.7f, 0.7f, kNear);
  ExpectColorNear(s.lights[0]->diffuse, 0.7f, 0.7f, 0.7f, kNear);
  // Specular is a constant in SetupScene; it equals the diffuse level here because the brightness
  // is 7.
  ExpectColorNear(s.lights[0]->specular, 0.7f, 0.7f, 0.7f, kNear);
  ExpectColorNear(s.lights[1]->diffuse, 1, 1, 1, kNear);
  s.Unnormalize();
  // The stored coordinates read backwards: s2, s1, s0.
  ExpectPointNear(static_cast<pPositionalLight*>(s.lights[0])->position, 1, 2, 3, kNear);
  ExpectPointNear(static_cast<pPositionalLight*>(s.lights[1])->position, 0.5f, 0, -1, kNear);
}

TEST(Cad3dScene, WithoutLightsTheSceneGetsTheDefaultOne)
{
  // The default Header has its three switches at zero, so the light expected here comes from the
  // direction in Parser3d2::Frame.
  auto r = Cad3dReader().RunBytes(Scene({Triangle("t")}));
  ASSERT_TRUE(r.Ok()) << r.errors;
  ASSERT_EQ(r.scene->lights.CountItems(), 1);
  auto* light = static_cast<pDirectionalLight*>(r.scene->lights[0]);
  EXPECT_STREQ(light->name, "directional light 1");
  ASSERT_TRUE(light->IsDirectional());
  EXPECT_FLOAT_EQ(light->direction.x, -0.5f);
  EXPECT_FLOAT_EQ(light->direction.y, 0.8f);
  EXPECT_FLOAT_EQ(light->direction.z, -0.5f);
}

TEST(Cad3dScene, ObjectLinesAndNamesFillingAllNineBytes)
{
  // Nine letters leave no room for a NUL in the file, so the reader has to end the name itself.
  auto t = RunTraced(Scene({Triangle("ABCDEFGHI"), Triangle("b")}));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  EXPECT_STREQ(t.result.scene->objects[0]->name, "ABCDEFGHI");
  EXPECT_EQ(ReaderLines(t.trace),
            "obj 'ABCDEFGHI'\n"
            "  3 vertices parsed\n"
            "  1 faces parsed\n"
            "obj 'b'\n"
            "  3 vertices parsed\n"
            "  1 faces parsed\n");
}

TEST(Cad3dScene, FacesNamingMissingVerticesAreDropped)
{
  // With three vertices the valid indices are 0 to 2. The second face fails with 3 and the third
  // with -1, which stays negative because indices are read as signed.
  auto t = RunTraced(Scene({Object("o", {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}},
                                   {{0, 1, 2, 0}, {0, 1, 3, 0}, {-1, 1, 2, 0}})}));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  EXPECT_EQ(t.result.scene->objects[0]->faces.CountItems(), 1);
  EXPECT_NE(t.trace.find("object 'o': 2 faces dropped, a vertex index beyond its 3 vertices"),
            std::string::npos)
      << t.trace;
}

}  // namespace
