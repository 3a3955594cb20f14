#include "addons/obj/tests/ObjTestSupport.h"

#include <cmath>

using objtest::Faces;
using objtest::Read;
using readertest::ExpectColor;
using readertest::MaterialNamed;
using readertest::ObjectNamed;

namespace {

const std::string kSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

typedef std::vector<std::vector<int32>> FaceList;

}  // namespace

// Each corner form, and numbers counted back from the last vertex read: the
// corners of two triangles over one square share its diagonal.
TEST(ObjScene, CornerFormsAndRelativeNumbersShareCorners)
{
  struct Case {
    const char* what;
    std::string faces;
    int32 vertices;
  };
  const Case cases[] = {
      {"v", "f 1 2 3\nf 1 3 4\n", 4},
      {"v/ and v/vt/, numbers left out", "vt 0 0\nf 1/ 2/ 3/\nf 1/1/ 3 4//\n", 5},
      {"relative v", "f -4 -3 -2\nf -4 -2 -1\n", 4},
      {"v/vt", "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n", 4},
      {"v//vn", "vn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n", 4},
      {"v/vt/vn relative", "vt 0 0\nvn 0 0 1\nf -4/-1/-1 -3/1/1 -2/1/1\nf 1/1/1 3/1/1 4/1/1\n", 4},
      // Equal normals given twice join like one.
      {"v//vn, a normal per corner",
       "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n"
       "f 1//1 2//2 3//3\nf 1//4 3//3 4//4\n",
       4},
      // A texture seam: the diagonal's corners differ in vt.
      {"v/vt seam",
       "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n"
       "f 1/1 2/2 3/3\nf 1/5 3/3 4/4\n",
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read read(kSquare + c.faces);
    ASSERT_TRUE(read.scene);
    ASSERT_EQ(read.scene->objects.CountItems(), 1);
    const pObject& square = read.Object(0);
    EXPECT_EQ(square.CountVertices(), c.vertices);
    ASSERT_EQ(square.CountFaces(), 2);
    FaceList faces = Faces(square);
    EXPECT_EQ(faces[0], (std::vector<int32>{0, 1, 2}));
    EXPECT_EQ(faces[1][1], 2) << "the diagonal's far corner is shared";
  }
}

// The scene computes its normals from the faces: a normal of the file that
// differs splits the vertex, so the crease stays.
TEST(ObjScene, NormalsThatDifferSplitVertices)
{
  Read read(kSquare + "vn 0 0 1\nvn 0 0.1 1\nf 1//1 2//1 3//1\nf 1//2 3//2 4//2\n");
  ASSERT_TRUE(read.scene);
  EXPECT_EQ(read.Object(0).CountVertices(), 6);
  // The first corner of a face brings the group's first normal.
  Read first(kSquare + "vn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n");
  ASSERT_TRUE(first.scene);
  EXPECT_EQ(first.Object(0).CountVertices(), 4);
}

TEST(ObjScene, PolygonsStayWholeAndVerticesMayFollowTheirFaces)
{
  Read read("f 1 2 3 4 5\nv 0 0 0\nv 1 0 0\nv 1.5 1 0\nv 0.5 1.5 0\nv -0.5 1 0\n");
  ASSERT_TRUE(read.scene);
  ASSERT_EQ(read.Object(0).CountFaces(), 1);
  EXPECT_EQ(Faces(read.Object(0))[0], (std::vector<int32>{0, 1, 2, 3, 4}));
}

TEST(ObjScene, TextureCoordinatesRunBesideTheVertices)
{
  Read read(kSquare + "vt 0.25 0.75\nvt 1 0 0.5\nf 1/1 2/2 3/2\nf 1 3 4\n");
  ASSERT_TRUE(read.scene);
  const pObject& square = read.Object(0);
  ASSERT_EQ(square.texPoints.CountItems(), square.CountVertices());
  const pTexPoint& first = square.texPoints[0];
  EXPECT_FLOAT_EQ(first.s, 0.25f);
  EXPECT_FLOAT_EQ(first.t, 0.75f);
  EXPECT_FLOAT_EQ(square.texPoints[1].r, 0.5f);
  // Corners without one take (0, 0, 0, 1), apart from those with one.
  int32 last = square.CountVertices() - 1;
  EXPECT_FLOAT_EQ(square.texPoints[last].s, 0.0f);
  EXPECT_FLOAT_EQ(square.texPoints[last].q, 1.0f);
  EXPECT_EQ(square.CountVertices(), 6);

  Read plain(kSquare + "f 1 2 3\n");
  ASSERT_TRUE(plain.scene);
  EXPECT_EQ(plain.Object(0).texPoints.CountItems(), 0);
}

// One object per name, in the order of their first faces; a name given
// again gathers into its object; names without a face make none.
TEST(ObjScene, ObjectsAndGroupsNameObjects)
{
  Read read(kSquare
            + "f 1 2 3\n"
              "o table top\nf 1 3 4\n"
              "g unused\ng\nf 2 3 4\n"
              "g legs left\nf 1 2 4\n"
              "o table top\nf 4 3 2\n");
  ASSERT_TRUE(read.scene);
  ASSERT_EQ(read.scene->objects.CountItems(), 3);
  EXPECT_STREQ(read.Object(0).name, "default");
  EXPECT_EQ(read.Object(0).CountFaces(), 2);
  EXPECT_STREQ(read.Object(1).name, "table top");
  EXPECT_EQ(read.Object(1).CountFaces(), 2);
  EXPECT_STREQ(read.Object(2).name, "legs left");
  // Objects keep vertices of their own.
  EXPECT_EQ(read.Object(1).CountVertices(), 4);
}

// Faces of group 0 or "off" get corners of their own (the scene's normals
// then light them flat); other groups share only within themselves. Faces
// before any "s" are smooth.
TEST(ObjScene, SmoothingGroups)
{
  struct Case {
    const char* what;
    std::string statements;
    int32 vertices;
  };
  const Case cases[] = {
      {"no group given", "f 1 2 3\nf 1 3 4\n", 4},
      {"one group", "s 1\nf 1 2 3\nf 1 3 4\n", 4},
      {"off", "s off\nf 1 2 3\nf 1 3 4\n", 6},
      {"OFF", "s OFF\nf 1 2 3\nf 1 3 4\n", 6},
      {"zero", "s 0\nf 1 2 3\nf 1 3 4\n", 6},
      {"two groups", "s 1\nf 1 2 3\ns 2\nf 1 3 4\n", 6},
      {"back to the first", "s 1\nf 1 2 3\ns off\nf 2 3 4\ns 1\nf 1 3 4\n", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read read(kSquare + c.statements);
    ASSERT_TRUE(read.scene);
    EXPECT_EQ(read.Object(0).CountVertices(), c.vertices);
  }
}

TEST(ObjScene, LinesAndPointsIndexTheObjectsLinePoints)
{
  Read read(kSquare + "l 1 2 3/1\np 4 1\nl -1 \\\n  -4\nvt 0 0\n");
  ASSERT_TRUE(read.scene);
  const pObject& lines = read.Object(0);
  EXPECT_EQ(lines.CountFaces(), 0);
  EXPECT_EQ(lines.linePoints.CountItems(), 4);
  ASSERT_EQ(lines.lines.CountItems(), 3);
  EXPECT_EQ(lines.lines[0].first, 0);
  EXPECT_EQ(lines.lines[1].second, 2);
  EXPECT_EQ(lines.lines[2].first, 3);
  EXPECT_EQ(lines.lines[2].second, 0);
  ASSERT_EQ(lines.dots.CountItems(), 2);
  EXPECT_EQ(lines.dots[0], 3);
  EXPECT_EQ(lines.dots[1], 0);
}

// The mean of a face's corner colours, one material per colour; faces with
// a corner without colour keep their material.
TEST(ObjScene, VertexColoursBecomeMaterials)
{
  Read read(
      "v 0 0 0 1 0 0\nv 1 0 0 1 0 0\nv 1 1 0 1 0 0\nv 0 1 0 0 0 1\nv 2 2 0\n"
      "v 0 2 0 1 1 1 1\n"
      "f 1 2 3\nf 2 3 1\nf 1 3 4\nf 3 4 5\nf 4 1 6\n");
  ASSERT_TRUE(read.scene);
  std::vector<const char*> names;
  for (int32 f = 0; f < read.Object(0).CountFaces(); f++)
    names.push_back(read.Object(0).faces[f]->material->name);
  EXPECT_STREQ(names[0], "vertex colour ff0000");
  EXPECT_EQ(names[1], names[0]);
  EXPECT_STREQ(names[2], "vertex colour aa0055");
  EXPECT_STREQ(names[3], "default material");
  // "x y z w r g b": the weight before the colour.
  EXPECT_STREQ(names[4], "vertex colour aa55aa");
  ExpectColor(MaterialNamed(*read.scene, "vertex colour ff0000")->diffuse, 1, 0, 0);
}

// Comments after statements, joined lines, carriage returns, a byte order
// mark, blank lines and statements the reader passes over.
TEST(ObjScene, TextForms)
{
  Read read(
      "\xEF\xBB\xBF# made by hand\r\n"
      "v 0 0 0 # origin\r\n"
      "v 1 0 0\r\n\r\n"
      "v 1 1 \\\r\n0\r\n"
      "\tvp 0.5\r\ncstype bezier\r\nfoo bar\r\nfoo baz\r\n"
      "f 1 2 3\r\n");
  ASSERT_TRUE(read.scene);
  ASSERT_EQ(read.Object(0).CountFaces(), 1);
  EXPECT_EQ(read.Lines(),
            "line 7: 'vp' passed over (1 statement)\n"
            "line 8: 'cstype' passed over (1 statement)\n"
            "line 9: unknown statement 'foo' passed over (2 statements)\n");
}

TEST(ObjScene, NumbersWithTrailingCharactersAreReadForTheirStart)
{
  Read read("v 0 0 0\nv 1 2. 3.0\nv 1.#IND 2 3.1+e2\nv -1e+2 +2.e1 5E-1\nf 1 2 3\nf 2 3 4\n");
  ASSERT_TRUE(read.scene);
  EXPECT_EQ(read.Lines(), "line 3: '1.#IND' read as the number it starts with (1 statement)\n");
  EXPECT_EQ(read.Object(0).CountVertices(), 4);
}

// A face that names what is not there is dropped with a line; the rest of
// the file is read.
TEST(ObjScene, FacesNamingNothingAreDropped)
{
  Read read(kSquare
            + "f 1 2 0\nf 1 2 -5\nf 1 2 9\nf 1/1 2 3\nf 1//2 2 3\nf 1 2\nl 1 7\np 0\n"
              "f 1 2 3\n");
  ASSERT_TRUE(read.scene);
  EXPECT_EQ(read.Object(0).CountFaces(), 1);
  EXPECT_EQ(read.Object(0).lines.CountItems(), 1) << "f 1 2 is a line";
  EXPECT_EQ(read.Lines(),
            "line 5: face dropped: vertex 0 is not in 1..4\n"
            "line 6: face dropped: vertex -5 is not in 1..4\n"
            "line 12: points dropped: vertex 0 is not in 1..4\n"
            "line 7: face dropped: vertex 9 is not in 1..4\n"
            "line 8: face dropped: texture coordinate 1 is not in 1..0\n"
            "line 9: face dropped: normal 2 is not in 1..0\n"
            "line 10: faces of fewer than 3 corners read as lines and points (1 face)\n"
            "line 11: line dropped: vertex 7 is not in 1..4\n");
}

TEST(ObjScene, FacesWithoutMaterialShareTheDefaultOne)
{
  Read read(kSquare + "f 1 2 3\nusemtl nowhere\nf 1 3 4\nusemtl nowhere\nf 2 3 4\n");
  ASSERT_TRUE(read.scene);
  ASSERT_EQ(read.scene->materials.CountItems(), 1);
  EXPECT_STREQ(read.scene->materials[0]->name, "default material");
  EXPECT_EQ(read.scene->materials[0]->faceCount, 3);
  EXPECT_EQ(read.Lines(),
            "line 6: material 'nowhere' is not defined: its faces get the default material\n");
}
