/*
 * Checks how the materials of MTL libraries reach the faces of an OBJ scene, and what the trace
 * says when they don't. Small cases hand a library's text to a helper that builds a model of one
 * triangle around it. Cases that turn on file names, folders or links write a real directory and
 * run the reader there with its trace. Trace lines are compared as text, several of them in full,
 * so an added or reworded line in the reader shows up here.
 */
#include "addons/obj/tests/ObjTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

using objtest::Read;
using readertest::ExpectColor;
using readertest::MaterialNamed;

namespace {

const std::string kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

// A model whose one face uses the material "m" of the given library text.
Read UseOne(const std::string& mtl)
{
  // The mtllib line has to come before usemtl: the reader looks a name up once, among the
  // libraries read so far, and keeps the answer, even when that is no material.
  return Read("mtllib lib.mtl\n" + kTriangle + "usemtl m\nf 1 2 3\n", {{"lib.mtl", mtl}});
}

}  // namespace

TEST(ObjMaterial, ColoursShininessAndOpacity)
{
  Read read = UseOne(
      "# a library\nnewmtl m\nKa 0.1 0.2 0.3\nKd 0.4 0.5 0.6\nKs 0.7\nKe 0 0 0.25\n"
      "Ns 500\nd 0.5\nillum 2\nTf 1 1 1\nNi 1.5\n");
  ASSERT_TRUE(read.scene);
  pMaterial* m = MaterialNamed(*read.scene, "m");
  ASSERT_NE(m, nullptr);
  ExpectColor(m->ambient, 0.1f, 0.2f, 0.3f);
  ExpectColor(m->diffuse, 0.4f, 0.5f, 0.6f);
  // A single number stands for all three channels.
  ExpectColor(m->specular, 0.7f, 0.7f, 0.7f);
  ExpectColor(m->emission, 0, 0, 0.25f);
  // Ns is rescaled, not copied: 500 becomes 64, and the limits case below shows 5000 held at 128.
  EXPECT_FLOAT_EQ(m->shininess, 64.0f);
  EXPECT_FLOAT_EQ(m->opacity, 0.5f);
  // The same pointer, not an equal copy: the face refers to the scene's own material.
  EXPECT_EQ(read.Object(0).faces[0]->material, m);
  // The whole trace is this one line, so the comment, illum, Tf and Ni pass without a warning.
  EXPECT_EQ(read.Lines(), "material library lib.mtl: 1 materials\n");
}

TEST(ObjMaterial, OpacityIlluminationAndLimits)
{
  struct Case {
    const char* what;
    std::string mtl;
    float opacity, specular, shininess;
  };
  // Tr 0.25 gives an opacity of 1 - 0.25 = 0.75, but not once d has been given. illum 1 turns the
  // highlight off although Ks is 1. The last row shows the defaults, 0.4 and 40, which other rows
  // expect where they set no Ks or Ns.
  const Case cases[] = {
      {"Tr is the complement", "newmtl m\nTr 0.25\n", 0.75f, 0.4f, 40},
      {"d wins over Tr", "newmtl m\nd 0.5\nTr 0.25\n", 0.5f, 0.4f, 40},
      {"d -halo", "newmtl m\nd -halo 0.3\n", 0.3f, 0.4f, 40},
      {"no highlights", "newmtl m\nKs 1 1 1\nillum 1\n", 1, 0, 40},
      {"limits", "newmtl m\nd 7\nNs 5000\n", 1, 0.4f, 128},
      {"nothing given", "newmtl m\n", 1, 0.4f, 40},
  };
  for (const Case& c : cases) {
    // All rows fail at the same source lines, so the row's words are needed to tell which one it
    // was.
    SCOPED_TRACE(c.what);
    Read read = UseOne(c.mtl);
    ASSERT_TRUE(read.scene);
    pMaterial* m = MaterialNamed(*read.scene, "m");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->opacity, c.opacity);
    EXPECT_FLOAT_EQ(m->specular.r, c.specular);
    EXPECT_FLOAT_EQ(m->shininess, c.shininess);
  }
}

// The diffuse map is kept with its options; the other maps are read.
TEST(ObjMaterial, TextureMapsAndTheirOptions)
{
  // Options take differing counts of values, here two for -o and one for -s, and the file name is
  // all that follows the last of them, blanks included.
  Read read = UseOne(
      "newmtl m\nmap_Ka -s 2 amb.png\nmap_Kd -o 0.5 0.25 -s 3 -clamp on -bm 1 -mm 0 1 my wood.png\n"
      "bump -bm 2 bump.png\nmap_d alpha.png\n");
  ASSERT_TRUE(read.scene);
  pMaterial* m = MaterialNamed(*read.scene, "m");
  ASSERT_NE(m, nullptr);
  ASSERT_NE(m->texture.name, nullptr);
  EXPECT_STREQ(m->texture.name, "my wood.png");
  EXPECT_FALSE(m->texture.repeatS);
  EXPECT_FALSE(m->texture.repeatT);
  EXPECT_FLOAT_EQ(m->texture.offset[0], 0.5f);
  EXPECT_FLOAT_EQ(m->texture.offset[1], 0.25f);
  EXPECT_FLOAT_EQ(m->texture.scale[0], 3.0f);
  // -s gave one number, so the second scale keeps its default of 1.
  EXPECT_FLOAT_EQ(m->texture.scale[1], 1.0f);

  Read repeat = UseOne("newmtl m\nmap_Kd -clamp off wood.png\n");
  ASSERT_TRUE(repeat.scene);
  EXPECT_TRUE(MaterialNamed(*repeat.scene, "m")->texture.repeatS);
}

// Several libraries on one line, names with blanks, a subfolder, a name
// that differs in case from the file's, and only the materials faces use.
TEST(ObjMaterial, LibrariesAndMaterialNames)
{
  readertest::TempDir dir;
  std::filesystem::create_directory(dir.Path() + "/Materials");
  // The folder and file differ in case from the mtllib line below, and "oak tree" has a blank, so
  // usemtl must take the rest of its line as the name.
  dir.Write("Materials/Wood.MTL", "newmtl oak tree\nKd 0.5 0.25 0\nnewmtl unused\n");
  dir.Write("my metal.mtl", "newmtl steel\nKd 0.7 0.7 0.7\n");
  // The mtllib line splits after each word that ends in .mtl: "materials/wood.mtl", then "my
  // metal.mtl".
  std::string path =
      dir.Write("model.obj", "mtllib materials/wood.mtl my metal.mtl\n" + kTriangle
                                 + "usemtl oak tree\nf 1 2 3\nusemtl steel\nf 3 2 1\n");
  readertest::Traced run = objtest::Obj().RunTraced(path);
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pScene& scene = *run.result.scene;
  // Three materials are defined, but one enters the scene only when a usemtl names it, in that
  // order. The trace below still counts "unused" among the first library's 2.
  ASSERT_EQ(scene.materials.CountItems(), 2);
  EXPECT_STREQ(scene.materials[0]->name, "oak tree");
  ExpectColor(scene.materials[0]->diffuse, 0.5f, 0.25f, 0);
  EXPECT_STREQ(scene.materials[1]->name, "steel");
  EXPECT_EQ(readertest::ReaderLines(run.trace),
            "material library materials/wood.mtl: 2 materials\n"
            "material library my metal.mtl: 1 materials\n");
}

// What cannot be read costs the materials only: the faces get the default
// material, and one line says why.
TEST(ObjMaterial, LibrariesThatCannotBeReadLoseNothingElse)
{
  // A directory apart from the model's, for the absolute path and the link to lead to. Its library
  // is good and defines m, so reading it by mistake would make the "is not defined" check fail.
  readertest::TempDir outside;
  std::string secret = outside.Write("secret.mtl", "newmtl m\nKd 1 0 0\n");
  struct Case {
    const char* what;
    std::string library;  // the name on the mtllib line
    std::function<void(const readertest::TempDir&)> make;
    // Looked for anywhere in the trace. The absolute row gives only the end of its line, because
    // the temporary path before it is not known in advance.
    const char* line;
  };
  auto nothing = [](const readertest::TempDir&) {};
  const Case cases[] = {
      {"missing", "none.mtl", nothing,
       "line 1: material library 'none.mtl' not read: no such file or directory\n"},
      {"up a directory", "../lib.mtl", nothing,
       "line 1: material library '../lib.mtl' not read: not a file name in or below the "
       "model's directory\n"},
      {"absolute", secret, nothing, "not a file name in or below the model's directory\n"},
      {"link out", "lib.mtl",
       [&](const readertest::TempDir& d) {
         symlink(secret.c_str(), (d.Path() + "/lib.mtl").c_str());
       },
       "line 1: material library 'lib.mtl' not read: a link out of the model's directory\n"},
      {"a FIFO", "lib.mtl",
       [](const readertest::TempDir& d) { mkfifo((d.Path() + "/lib.mtl").c_str(), 0600); },
       "lib.mtl' not read: cannot open"},
      {"binary", "lib.mtl",
       [](const readertest::TempDir& d) {
         d.Write("lib.mtl", std::string("\x89PNG\r\n\x1a\n\0\0", 10));
       },
       "line 1: material library 'lib.mtl' not read: lib.mtl:2: illegal "
       "character 0x1a\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readertest::TempDir dir;
    // Puts the case's library in place before the load. For the FIFO, an ordinary open for reading
    // would wait for a writer that never comes, so the reader has to turn it down.
    c.make(dir);
    std::string path =
        dir.Write("model.obj", "mtllib " + c.library + "\n" + kTriangle + "usemtl m\nf 1 2 3\n");
    readertest::Traced run = objtest::Obj().RunTraced(path);
    ASSERT_TRUE(run.result.Ok()) << run.result.errors;
    std::string lines = readertest::ReaderLines(run.trace);
    EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
    EXPECT_NE(lines.find("material 'm' is not defined"), std::string::npos) << lines;
    EXPECT_STREQ(run.result.scene->objects[0]->faces[0]->material->name, "default material");
  }
}

// A statement that cannot be read is left out with a line; the rest of the
// library holds. A name defined again keeps its first definition.
TEST(ObjMaterial, BadStatementsAreLeftOut)
{
  Read read = UseOne(
      "Kd 1 1 1\nnewmtl m\nKd 0.5 x 0.5\nKs 0.1 0.2\nNs\nmap_Kd -s\nmap_Kd\nillum two\n"
      "Ka 0.25 0.25 0.25\nnewmtl\nnewmtl m\nKa 1 1 1\n");
  ASSERT_TRUE(read.scene);
  pMaterial* m = MaterialNamed(*read.scene, "m");
  ASSERT_NE(m, nullptr);
  // The second newmtl m ends with Ka 1 1 1, which must not replace the first definition's 0.25.
  ExpectColor(m->ambient, 0.25f, 0.25f, 0.25f);
  // The default diffuse colour: the bad Kd is dropped whole, without keeping the 0.5 read before
  // the x.
  ExpectColor(m->diffuse, 0.6f, 0.6f, 0.6f);
  EXPECT_EQ(m->texture.name, nullptr);
  EXPECT_EQ(read.Lines(),
            "lib.mtl:3: Kd: expected a number, found 'x': left out\n"
            "lib.mtl:4: Ks: expected a number, found the end of the line: left out\n"
            "lib.mtl:5: Ns: expected a number, found the end of the line: left out\n"
            "lib.mtl:6: -s: expected a number, found the end of the line: left out\n"
            "lib.mtl:7: map_Kd: expected a texture file name, found the end of the line: "
            "left out\n"
            "lib.mtl:8: illum: expected an illumination model number, found 'two': left out\n"
            "lib.mtl:10: newmtl: expected a material name, found the end of the line: left out\n"
            "material library lib.mtl: 1 materials\n");
}
