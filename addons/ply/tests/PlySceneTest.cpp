/*
 * Parses small valid PLY files and checks the scene that comes out: vertices, faces, materials,
 * normals, texture coordinates and dots. Most tests build a header and a body, run them through
 * the shared reader, stop if the parse failed, and then look at the scene's single object. Where
 * the encoding matters, the same values are written as text and in both byte orders. Since the
 * scene is moved and scaled into the unit sphere, positions are compared only as differences
 * within one scene. Some tests also compare the reader's trace lines, which tell what was skipped
 * or dropped.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SceneChecks.h"
#include "addons/ply/tests/PlyFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

using ply::Scalar;
using plytest::Body;
using plytest::Header;
using plytest::kForms;
using readertest::Corners;
using readertest::MaterialNamed;

namespace {

const readertest::Reader& Ply()
{
  static readertest::Reader reader("ply");
  return reader;
}

// A plain expectation, because gtest's ASSERT macros need a function that returns void; a scene
// without objects would still reach the access below. The reference belongs to the scene, so the
// caller must keep its parse result alive while using it.
pObject& OnlyObject(const pScene& scene)
{
  EXPECT_EQ(scene.objects.CountItems(), 1);
  return *scene.objects[0];
}

// The fit into the unit sphere moves and scales the vertices: a vertex is
// compared with another of the same scene instead.
pVector3 Between(const pObject& o, int32 a, int32 b)
{
  // The vector runs from a to b. The subtraction cancels the move but keeps the scale, so callers
  // compare zeros, or divide one length by another.
  const pPoint3 &p = (*o.vertices)[a], &q = (*o.vertices)[b];
  return pVector3(q.x - p.x, q.y - p.y, q.z - p.z);
}

const char* const kTriangle[] = {"element vertex 3", "element face 1"};

}  // namespace

// Every type under both its names, as coordinates, list counts and indices,
// in text and in both byte orders.
TEST(PlyScene, EveryTypeInEveryForm)
{
  for (const plytest::Form& form : kForms) {
    for (const ply::ScalarName& type : ply::kScalars) {
      SCOPED_TRACE(std::string(form.format) + " " + type.name);
      std::string name = type.name;
      // A list count must be of an integer type, so the floating types fall back to a uchar count.
      // They still serve as the index type, which checks that whole numbers stored as floats are
      // accepted as indices.
      std::string count = ply::IsInteger(type.type) ? name : "uchar";
      Scalar countType = ply::IsInteger(type.type) ? type.type : Scalar::kUint8;
      Body body(form);
      // Three vertices, (0, 0, 0), (4, 0, 0) and (0, 0, 2). The values are small enough for the
      // narrowest type, signed char included.
      for (double v : {0.0, 0.0, 0.0, 4.0, 0.0, 0.0, 0.0, 0.0, 2.0})
        body.Value(type.type, v);
      // The corners start at 2 so that a reader which sorts or renumbers them is caught.
      body.End().Value(countType, 3).Values(type.type, {2, 0, 1}).End();
      std::string file =
          Header(form.format,
                 {"element vertex 3", "property " + name + " x", "property " + name + " y",
                  "property " + name + " z", "element face 1",
                  "property list " + count + " " + name + " vertex_indices"})
          + body.str();
      readertest::Result r = Ply().RunBytes(file);
      ASSERT_TRUE(r.Ok()) << r.errors;
      pObject& o = OnlyObject(*r.scene);
      ASSERT_EQ(o.CountVertices(), 3);
      ASSERT_EQ(o.CountFaces(), 1);
      EXPECT_EQ(Corners(*o.faces[0]), (std::vector<int32>{2, 0, 1}));
      pVector3 d = Between(o, 0, 1), e = Between(o, 0, 2);
      // With s as the scale of the fit, d.x is 4s and e.z is 2s, so the factor 2 holds whatever s
      // is.
      EXPECT_FLOAT_EQ(d.x, 2 * e.z);  // (4, 0, 0) against (0, 0, 2)
      EXPECT_FLOAT_EQ(d.y, 0);
      EXPECT_FLOAT_EQ(e.x, 0);
    }
  }
}

// Extra elements before, between and after, extra scalar and list
// properties around the ones read, and the face element first.
TEST(PlyScene, ExtraElementsAndPropertiesAreSkippedInAnyOrder)
{
  for (const plytest::Form& form : kForms) {
    SCOPED_TRACE(form.format);
    Body body(form);
    // The camera record: zoom 7, then a list of two doubles. Values must be written in the order
    // and types of the header below, since the binary forms have nothing to mark where one ends.
    body.Value(Scalar::kInt16, 7).Value(Scalar::kUint8, 2).Values(Scalar::kFloat64, {1, 2}).End();
    // The face precedes the vertex element, so its corners 0 to 3 name vertices that come later in
    // the file. The 5 is its quality.
    body.Value(Scalar::kUint8, 4).Values(Scalar::kUint32, {0, 1, 2, 3}).Value(Scalar::kFloat32, 5);
    body.End();
    // Four corners of a square. The first pair spells out its type so that the bare braces after
    // it can take the same one.
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
      // The 9 is the confidence declared ahead of x; a reader that took the first float for x
      // would give every vertex the same x.
      body.Value(Scalar::kFloat32, 9).Values(Scalar::kFloat32, {double(x), double(y), 0});
      // One neighbour, -1. It would be an invalid corner, so it passes only if this list is
      // skipped and not taken for face indices.
      body.Value(Scalar::kUint8, 1).Value(Scalar::kInt32, -1).End();
    }
    // This is the tail record, an empty list. Nothing is written for 'empty': it has no
    // properties, so its 1000000000000 records take no bytes, and the reader must neither refuse
    // that count nor step through it record by record.
    body.Value(Scalar::kUint8, 0).End();
    std::string file =
        Header(
            form.format,
            {"element camera 1", "property short zoom", "property list uchar double view",
             "element face 1", "property list uchar uint vertex_indices", "property float quality",
             "element vertex 4", "property float confidence", "property float x",
             "property float y", "property float z", "property list uchar int neighbours",
             "element empty 1000000000000", "element tail 1", "property list uchar float values"})
        + body.str();
    readertest::Traced t = Ply().RunBytesTraced(file);
    ASSERT_TRUE(t.result.Ok()) << t.result.errors;
    pObject& o = OnlyObject(*t.result.scene);
    EXPECT_EQ(o.CountVertices(), 4);
    ASSERT_EQ(o.CountFaces(), 1);
    EXPECT_EQ(Corners(*o.faces[0]), (std::vector<int32>{0, 1, 2, 3}));
    // Only whole elements are traced, in file order; the extra properties skipped inside the faces
    // and vertices leave no line.
    EXPECT_EQ(readertest::ReaderLines(t.trace),
              "element 'camera' of 1 records skipped\n"
              "element 'empty' of 1000000000000 records skipped\n"
              "element 'tail' of 1 records skipped\n");
  }
}

// Faces of one colour share a material; a face without a colour of its own
// takes its first corner's; alpha makes it transparent.
TEST(PlyScene, ColoursBecomeOneMaterialEach)
{
  struct Case {
    const char* name;
    std::string file;
    std::vector<const char*> materials;  // the faces' material names, in order
    float opacity;                       // of the last face's material
  };
  // Plain positions without colour columns, shared by the cases whose vertices have none.
  std::string vertices = "0 0 0\n1 0 0\n0 1 0\n0 0 1\n";
  // A material's name is its colour in hex: 0 128 255 becomes #0080ff. Float channels are scaled
  // to 0 to 255, so alpha 0.5 is 127.5, rounded to 128, or 80 in hex, and the opacity is 128 /
  // 255; alpha 1 adds no digits. In the vertex colour case the face 1 2 3 takes vertex 1's 10 20
  // 30, giving #0a141e, and the face 3 0 1 takes vertex 3's 9 9 9, giving #090909.
  const Case cases[] = {
      {"uchar face colours",
       Header("ascii",
              {"element vertex 4", "property float x", "property float y", "property float z",
               "element face 3", "property list uchar int vertex_indices", "property uchar red",
               "property uchar green", "property uchar blue"})
           + vertices + "3 0 1 2 255 0 0\n3 0 2 3 0 128 255\n3 0 3 1 255 0 0\n",
       {"color #ff0000", "color #0080ff", "color #ff0000"},
       1},
      {"float face colours with alpha",
       Header("ascii",
              {"element vertex 4", "property float x", "property float y", "property float z",
               "element face 2", "property list uchar int vertex_indices", "property float red",
               "property float green", "property float blue", "property float alpha"})
           + vertices + "3 0 1 2 1 0 0 1\n3 0 2 3 0 1 0 0.5\n",
       {"color #ff0000", "color #00ff0080"},
       128.0f / 255},
      {"vertex colours, faces first",
       Header("ascii",
              {"element face 2", "property list uchar int vertex_indices", "element vertex 4",
               "property float x", "property float y", "property float z", "property uchar red",
               "property uchar green", "property uchar blue"})
           + "3 1 2 3\n3 3 0 1\n0 0 0 1 2 3\n1 0 0 10 20 30\n0 1 0 0 0 0\n0 0 1 9 9 9\n",
       {"color #0a141e", "color #090909"},
       1},
      {"no colours",
       Header("ascii",
              {"element vertex 4", "property float x", "property float y", "property float z",
               "element face 1", "property list uchar int vertex_indices"})
           + vertices + "3 0 1 2\n",
       {"default material"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    readertest::Result r = Ply().RunBytes(c.file);
    ASSERT_TRUE(r.Ok()) << r.errors;
    pObject& o = OnlyObject(*r.scene);
    // Checked before the loop, which indexes the faces by the expected names.
    ASSERT_EQ(size_t(o.CountFaces()), c.materials.size());
    std::set<std::string> distinct;
    for (size_t i = 0; i < c.materials.size(); i++) {
      EXPECT_STREQ(o.faces[int32(i)]->material->name, c.materials[i]);
      distinct.insert(c.materials[i]);
    }
    // Faces that agree must share: the first case has three faces but two distinct names, so two
    // materials. This also catches a default material left beside the coloured ones.
    EXPECT_EQ(size_t(r.scene->materials.CountItems()), distinct.size());
    EXPECT_FLOAT_EQ(o.faces[o.CountFaces() - 1]->material->opacity, c.opacity);
  }
  readertest::Result r = Ply().RunBytes(cases[0].file);
  // The name alone could be right with a wrong colour behind it, so the channels are checked too,
  // as fractions of 255.
  readertest::ExpectColor(MaterialNamed(*r.scene, "color #0080ff")->diffuse, 0, 128.0f / 255, 1);
}

// The file's normals stay (made unit length), the texture coordinates run
// beside the vertices, and the TextureFile comment names the image.
TEST(PlyScene, NormalsTextureCoordinatesAndTextureName)
{
  // Three spellings of the coordinate properties, each a pair of names split at the blank, must
  // give the same scene.
  for (const char* st : {"s t", "u v", "texture_u texture_v"}) {
    SCOPED_TRACE(st);
    std::string s(st, std::strchr(st, ' ')), t(std::strchr(st, ' ') + 1);
    // The image name has a blank inside and more around it: only the outer ones are trimmed. Of
    // the two TextureFile comments the first counts. A vertex is eight floats, position, normal
    // and coordinates, and the normals have lengths 2, 3 and 1 so that the unit length below has
    // to be computed.
    std::string file =
        Header(
            "binary_little_endian",
            {"comment TextureFile  wood grain.png ", "comment TextureFile other.png",
             "element vertex 3", "property float x", "property float y", "property float z",
             "property float nx", "property float ny", "property float nz", "property float " + s,
             "property float " + t, "element face 1", "property list uchar int vertex_indices"})
        + readertest::LittleEndianBytes()
              .Floats({0, 0, 0, 0, 0, 2, 0, 0})
              .Floats({1, 0, 0, 0, 3, 0, 1, 0})
              .Floats({0, 1, 0, 1, 0, 0, 0.25f, 0.75f})
              .U8(3)
              .S32(0)
              .S32(1)
              .S32(2)
              .str();
    readertest::Result r = Ply().RunBytes(file);
    ASSERT_TRUE(r.Ok()) << r.errors;
    pObject& o = OnlyObject(*r.scene);
    ASSERT_EQ(o.normals->CountItems(), 3);
    EXPECT_EQ((*o.normals)[0], pVector3(0, 0, 1));
    EXPECT_EQ((*o.normals)[1], pVector3(0, 1, 0));
    EXPECT_EQ((*o.normals)[2], pVector3(1, 0, 0));
    // One texture point for each vertex, at the same index, with 0 and 1 filled in after the two
    // values from the file.
    ASSERT_EQ(o.texPoints.CountItems(), 3);
    EXPECT_EQ(o.texPoints[1], pTexPoint(1, 0, 0, 1));
    EXPECT_EQ(o.texPoints[2], pTexPoint(0.25f, 0.75f, 0, 1));
    // A material without a texture has a null name here, which must not reach the string
    // comparison.
    ASSERT_NE(o.faces[0]->material->texture.name, nullptr);
    EXPECT_STREQ(o.faces[0]->material->texture.name, "wood grain.png");
  }
}

// Coordinates given per face corner make a vertex of each distinct
// (vertex, coordinate) pair: corners that agree stay shared, a seam splits.
TEST(PlyScene, CornerTextureCoordinatesBecomeVertices)
{
  // In a face record the 6 counts the floats that follow, two per corner in corner order, and the
  // last 0 is texnumber. The first face reads: corners 0 1 2 at (0, 0), (1, 0) and (1, 1). The
  // third gives vertex 2 the pair (0.5, 0.5) where the other two gave it (1, 1), and that is the
  // seam.
  std::string file =
      Header("ascii", {"comment TextureFile atlas.png", "element vertex 4", "property float x",
                       "property float y", "property float z", "property float nx",
                       "property float ny", "property float nz", "element face 3",
                       "property list uchar int vertex_indices",
                       "property list uchar float texcoord", "property int texnumber"})
      + "0 0 0 0 0 1\n1 0 0 0 0 1\n1 1 0 0 0 1\n0 1 0 0 0 1\n"
        "3 0 1 2 6 0 0 1 0 1 1 0\n"
        "3 0 2 3 6 0 0 1 1 0 1 0\n"
        "3 2 1 3 6 0.5 0.5 1 0 0 1 0\n";
  readertest::Result r = Ply().RunBytes(file);
  ASSERT_TRUE(r.Ok()) << r.errors;
  pObject& o = OnlyObject(*r.scene);
  // Vertex 0 and 1 keep one pair each, 2 has two, 3 one: five vertices.
  ASSERT_EQ(o.CountVertices(), 5);
  // Texture points and normals stay parallel to the vertices, so splitting a vertex must add an
  // entry to both.
  ASSERT_EQ(o.texPoints.CountItems(), 5);
  ASSERT_EQ(o.normals->CountItems(), 5);
  ASSERT_EQ(o.CountFaces(), 3);
  // The indices are compared with one another and not with fixed numbers, so the test does not
  // depend on how the reader numbers the vertices it splits.
  std::vector<int32> a = Corners(*o.faces[0]), b = Corners(*o.faces[1]), c = Corners(*o.faces[2]);
  EXPECT_EQ(a[0], b[0]);  // vertex 0 at (0, 0) in both
  EXPECT_EQ(a[2], b[1]);  // vertex 2 at (1, 1) in both
  EXPECT_NE(a[2], c[0]);  // vertex 2 at (0.5, 0.5) in the third
  EXPECT_EQ(a[1], c[1]);  // vertex 1 at (1, 0)
  EXPECT_EQ(b[2], c[2]);  // vertex 3 at (0, 1)
  EXPECT_EQ(o.texPoints[c[0]], pTexPoint(0.5f, 0.5f, 0, 1));
  EXPECT_EQ(o.texPoints[b[2]], pTexPoint(0, 1, 0, 1));
  // The second copy of vertex 2 must carry the normal of the vertex it came from.
  EXPECT_EQ((*o.normals)[c[0]], pVector3(0, 0, 1));
  // Vertices 0 and 1 both have y = 0 in the file, so the rebuilt vertices must still agree there.
  EXPECT_EQ(Between(o, a[0], a[1]).y, 0);
  EXPECT_STREQ(o.faces[0]->material->texture.name, "atlas.png");
}

// Without faces the vertices are dots; normals and colours have nowhere to go.
TEST(PlyScene, VerticesWithoutFacesAreDots)
{
  struct Case {
    const char* faces;  // header lines after the vertex element
    const char* body;   // their records
  };
  // Three ways to have no faces: no face element, one with a count of 0, and one whose two records
  // hold only flags and no index list. The last brings body lines that must be passed over.
  for (const Case& c :
       {Case{"", ""}, Case{"element face 0\nproperty list uchar int vertex_indices\n", ""},
        Case{"element face 2\nproperty uchar flags\n", "1\n2\n"}}) {
    SCOPED_TRACE(c.faces);
    // The colour and normal sets are incomplete, red alone and nx alone, and must not get in the
    // way of the positions.
    std::string file =
        Header("ascii", {"element vertex 3", "property float x", "property float y",
                         "property float z", "property uchar red", "property float nx"});
    // The extra lines go in front of end_header and so declare their element after the vertices,
    // which is where its records stand in the body.
    file.insert(file.find("end_header"), c.faces);
    file += std::string("0 0 0 1 0\n2 0 0 2 0\n0 2 0 3 1\n") + c.body;
    readertest::Result r = Ply().RunBytes(file);
    ASSERT_TRUE(r.Ok()) << r.errors;
    pObject& o = OnlyObject(*r.scene);
    // The positions go to the object's line points and not to its vertices; the dots are indices
    // into those points, here 0, 1 and 2 in file order.
    EXPECT_EQ(o.CountVertices(), 0);
    EXPECT_EQ(o.CountFaces(), 0);
    ASSERT_EQ(o.linePoints.CountItems(), 3);
    ASSERT_EQ(o.dots.CountItems(), 3);
    for (int32 i = 0; i < 3; i++)
      EXPECT_EQ(o.dots[i], i);
    // Dots are fitted into the unit sphere just as faces are.
    EXPECT_FLOAT_EQ(r.scene->sphere.radius, 1);
    EXPECT_EQ(r.scene->materials.CountItems(), 0);
  }
}

// Polygons keep their corners; faces of fewer than three are dropped and
// counted on the trace.
TEST(PlyScene, PolygonsKeptShortFacesDropped)
{
  for (const plytest::Form& form : kForms) {
    SCOPED_TRACE(form.format);
    Body body(form);
    // Six points on the unit circle, one radian apart. The last, at 5 radians, is short of a full
    // turn of about 6.28, so no two coincide.
    for (int i = 0; i < 6; i++)
      body.Values(Scalar::kFloat32, {std::cos(i * 1.0), std::sin(i * 1.0), 0}).End();
    // The faces have 5, 2, 4, 0 and 3 corners. The short ones stand between the good ones, so a
    // reader that loses its place after dropping a face would misread the next.
    body.Value(Scalar::kUint8, 5).Values(Scalar::kInt32, {0, 1, 2, 3, 4}).End();
    body.Value(Scalar::kUint8, 2).Values(Scalar::kInt32, {0, 1}).End();
    body.Value(Scalar::kUint8, 4).Values(Scalar::kInt32, {0, 2, 3, 5}).End();
    body.Value(Scalar::kUint8, 0).End();
    body.Value(Scalar::kUint8, 3).Values(Scalar::kInt32, {5, 4, 3}).End();
    std::string file =
        Header(form.format,
               {"element vertex 6", "property float x", "property float y", "property float z",
                "element face 5", "property list uchar int vertex_indices"})
        + body.str();
    readertest::Traced t = Ply().RunBytesTraced(file);
    ASSERT_TRUE(t.result.Ok()) << t.result.errors;
    pObject& o = OnlyObject(*t.result.scene);
    // The kept faces close up: the file's third record becomes face 1 and its fifth face 2.
    ASSERT_EQ(o.CountFaces(), 3);
    EXPECT_EQ(Corners(*o.faces[0]), (std::vector<int32>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Corners(*o.faces[1]), (std::vector<int32>{0, 2, 3, 5}));
    EXPECT_EQ(Corners(*o.faces[2]), (std::vector<int32>{5, 4, 3}));
    // The dropped faces are reported in one line with their total, the face of no corners
    // included.
    EXPECT_EQ(readertest::ReaderLines(t.trace), "2 faces of fewer than 3 corners dropped\n");
  }
}

// What writers put in headers: CR LF line ends, blanks at line ends,
// comments and obj_info lines anywhere, lines of no known kind (skipped and
// traced), and a number body without line structure.
TEST(PlyScene, HeadersAsWritersWriteThem)
{
  // The fourth line starts with no known keyword, and the obj_info line stands between an element
  // and its properties without ending that element. The index list uses the singular name
  // vertex_index. In the body all three vertices share a line with the start of the face, whose
  // last corner follows on the next line, so numbers must be read by count and not by line.
  std::string file =
      "ply\r\nformat ascii 1.0   \r\ncomment made by hand\r\nCreated by SomeTool 1.0\r\n"
      "element vertex 3  \r\nobj_info scanner 7\r\nproperty float32 x\r\n"
      "property float32 y\r\nproperty float32 z \r\nelement face 1\r\n"
      "property list uint8 int32 vertex_index\r\nend_header\r\n"
      "0 0 0 1 0 0 0 1 0 3 0 1\r\n 2\r\n";
  readertest::Traced t = Ply().RunBytesTraced(file);
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pObject& o = OnlyObject(*t.result.scene);
  EXPECT_EQ(o.CountVertices(), 3);
  ASSERT_EQ(o.CountFaces(), 1);
  EXPECT_EQ(Corners(*o.faces[0]), (std::vector<int32>{0, 1, 2}));
  // Comment and obj_info lines are passed over in silence; only the line of unknown kind is
  // traced.
  EXPECT_EQ(readertest::ReaderLines(t.trace), "line 4: header line of no known kind skipped\n");
}

// Covers signs, a missing digit on either side of the point, exponents in both cases, and more
// digits than 64 bits hold. The vertices are (0, 0.5, 0.001), (0.25, 25, 3) and
// (1.234567890123456789012, -7, 100).
TEST(PlyScene, NumbersOfEverySpelling)
{
  std::string file = Header("ascii", {"element vertex 3", "property double x", "property double y",
                                      "property double z", "element face 1",
                                      "property list uchar int vertex_indices"})
                     + "-0 +0.5 1e-3\n.25 2.5E+1 3.00000000000000000000001\n"
                       "1234567890123456789012e-21 -7. 1e2\n3 0 1 2\n";
  readertest::Result r = Ply().RunBytes(file);
  ASSERT_TRUE(r.Ok()) << r.errors;
  pObject& o = OnlyObject(*r.scene);
  pVector3 d = Between(o, 0, 1);
  // The first two vertices are 0.25 apart in x in the file, so their distance in the scene divided
  // by 0.25 is the scale of the fit. The other differences are checked against it: 25 - 0.5 in y
  // must come out as 24.5 times the scale.
  float scale = d.x / 0.25f;
  EXPECT_NEAR(d.y, (25 - 0.5) * scale, 1e-5);
  EXPECT_NEAR(d.z, (3 - 1e-3) * scale, 1e-5);
  // Written with 22 digits and e-21, which must come back as about 1.2346 and neither overflow nor
  // lose the exponent.
  EXPECT_NEAR(Between(o, 0, 2).x / scale, 1.234567890123456789012, 1e-5);
}

TEST(PlyScene, FormatCheck)
{
  // These heads must get past the format check even though no complete file follows, so only the
  // result of setting the input is looked at. The unknown encoding belongs here: it is still a PLY
  // file, and the parse reports it with its line.
  for (const char* head : {"ply\nformat ascii 1.0\n", "ply\r\ncomment x\r\nformat ascii 1.0\r\n",
                           "ply\nformat binary_middle_endian 1.0\n"}) {
    readertest::Result r = Ply().RunBytes(head);
    EXPECT_NE(r.setInput, QEV_ERR_WRONG_FORMAT) << head;
  }
  // Refused before any parse: an empty file, the magic without a line end, a longer word or
  // capitals in its place, a second line that is not the format, and the openings of other mesh
  // formats.
  for (const char* head :
       {"", "ply", "plyx\nformat ascii 1.0\n", "PLY\nformat ascii 1.0\n", "ply\nelement vertex 3\n",
        "OFF\n3 1 0\n", "solid cube\nfacet normal 0 0 1\n"}) {
    SCOPED_TRACE(head);
    readertest::ExpectRefused(Ply().RunBytes(head));
  }
}
