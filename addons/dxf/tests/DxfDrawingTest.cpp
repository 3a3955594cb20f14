// Drawings as CAD programs write them since release 13: groups in any
// order with handles, owners and application data, curves, polylines of
// every kind, extrusion directions, colours and blocks.

#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SceneChecks.h"
#include "addons/dxf/tests/DxfText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using readertest::Corners;
using readertest::ObjectNamed;
using readertest::Reader;
using readertest::Result;

// The function-local static is built on the first call and then shared by the drawings of this
// file, so a run must not depend on anything an earlier run left behind.
const Reader& Dxf()
{
  static Reader reader("dxf");
  return reader;
}

// A drawing read back in its own coordinates: every fixture carries a line
// from (0, 0, 0) to (100, 0, 0) on the layer REF, which undoes the fit into
// the unit sphere.
struct Drawing {
  // Object(), LinePoint() and Vertex() dereference the scene in here without a check, so a test
  // asserts result.Ok() before it calls them.
  Result result;
  std::string trace;
  // Where the drawing's (0, 0, 0) landed in the fitted scene, and how many scene units one drawing
  // unit became. They keep 0 and 1 when the read failed.
  pPoint3 origin{0, 0, 0};
  float scale = 1;

  // Takes raw group text: entities goes inside the ENTITIES section, before holds whole sections
  // that come ahead of it, and both must end with a line break. REF is written last, and
  // ValuesAreNumbersOnlyWhenTheWholeLineIs counts on that when it takes objects[0] for the
  // fixture's own layer.
  explicit Drawing(const std::string& entities, const std::string& before = "")
  {
    std::string text =
        before + "0\nSECTION\n2\nENTITIES\n" + entities
        + DxfText().G(0, "LINE").G(8, "REF").Point(10, 0, 0, 0).Point(11, 100, 0, 0).Str()
        + "0\nENDSEC\n0\nEOF\n";
    auto traced = Dxf().RunBytesTraced(text);
    result = std::move(traced.result);
    trace = traced.trace;
    // Leaves early instead of asserting, since a fatal gtest assertion cannot be used in a
    // constructor; the caller's own check reports the error.
    if (!result.Ok())
      return;
    pObject* ref = ObjectNamed(*result.scene, "REF");
    origin = ref->linePoints[0];
    // REF runs along x, so its x extent alone gives the scale, provided the fit moves and scales
    // evenly without turning. If its ends came back at x = -0.5 and 0.5, the scale would be 0.01,
    // and World() would take x = 0.5 to (0.5 + 0.5) / 0.01 = 100.
    scale = (ref->linePoints[1].x - origin.x) / 100;
  }
  // Gives nullptr when the scene has no object of that name, which several tests check for.
  pObject* Object(const char* name) const { return ObjectNamed(*result.scene, name); }
  pPoint3 World(const pPoint3& p) const
  {
    return pPoint3((p.x - origin.x) / scale, (p.y - origin.y) / scale, (p.z - origin.z) / scale);
  }
  // The index counts line points, not segments: the ends of segment k are the points named by
  // lines[k].first and lines[k].second.
  pPoint3 LinePoint(const char* object, int32 i) const
  {
    return World(Object(object)->linePoints[i]);
  }
  // Face corners live in a list apart from the line points, so the two indices are not
  // interchangeable.
  pPoint3 Vertex(const char* object, int32 i) const
  {
    return World((*Object(object)->vertices)[i]);
  }
};

// The tolerance is in drawing units. REF alone is 100 long, so inside a unit sphere the scale is
// at most 0.02, and World() magnifies float rounding at least 50 times.
void ExpectNear(const pPoint3& p, float x, float y, float z)
{
  readertest::ExpectPointNear(p, x, y, z, 1e-3f);
}

// Runs from (1, 2, 3) to (4, 5, 6). The text starts with "0\nLINE\n", seven characters, which some
// cases cut off with substr(7) to slip their own groups in right after the entity's name.
std::string Line(const std::string& layer)
{
  return DxfText().G(0, "LINE").G(8, layer).Point(10, 1, 2, 3).Point(11, 4, 5, 6).Str();
}

TEST(DxfDrawing, GroupsInAnyOrderWithHandlesOwnersAndApplicationData)
{
  struct Case {
    const char* what;
    std::string text;
  };
  // The same line is hidden among other groups in each text. The application group repeats codes
  // 10 and 20 with the value 99, and the extended data gives 9 under 1010 to 1030; taking either
  // for the start point would move it away from (1, 2, 3).
  const Case cases[] = {
      {"plain", Line("L")},
      {"handle, owner and subclass markers",
       "0\nLINE\n5\n1A\n330\n1F\n100\nAcDbEntity\n8\nL\n100\nAcDbLine\n10\n1\n20\n2\n30\n3\n11\n4\n"
       "21\n5\n31\n6\n"},
      {"coordinates in any order",
       "0\nLINE\n31\n6.0\n8\nL\n20\n2.0\n11\n4.0\n30\n3\n10\n1\n21\n5\n"},
      {"reactors", "0\nLINE\n102\n{ACAD_REACTORS\n330\n2A\n102\n}\n" + Line("L").substr(7)},
      {"an application group that holds a point",
       "0\nLINE\n102\n{MYAPP\n10\n99\n20\n99\n102\n}\n" + Line("L").substr(7)},
      {"extended data", Line("L")
                            + "1001\nAPP\n1000\ntext\n1010\n9\n1020\n9\n1030\n9\n1040\n2.5\n"
                              "1070\n3\n1071\n7\n"},
      {"unknown entities beside it",
       "0\nMTEXT\n8\nL\n10\n50\n20\n50\n1\nnote\n0\nHATCH\n8\nL\n10\n7\n20\n7\n91\n1\n"
           + Line("L")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d(c.text);
    ASSERT_TRUE(d.result.Ok()) << d.result.errors;
    // These are L and REF: handles, owners and application names must not open objects of their
    // own.
    EXPECT_EQ(d.result.scene->objects.CountItems(), 2);
    pObject* line = d.Object("L");
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->lines.CountItems(), 1);
    ASSERT_EQ(line->linePoints.CountItems(), 2);
    // The MTEXT at (50, 50) lies on the same layer, so reading it as a point would show here as a
    // dot.
    EXPECT_EQ(line->dots.CountItems(), 0);
    ExpectNear(d.LinePoint("L", 0), 1, 2, 3);
    ExpectNear(d.LinePoint("L", 1), 4, 5, 6);
  }
}

// Tables as release 13 writes them, and rules of the first readers widened
// for them.
TEST(DxfDrawing, TablesAsRelease13WritesThem)
{
  // Groups come in varying order on purpose. OFF gives its colour before its name, so a colour
  // read first has to wait for the layer it belongs to, and the LAYER table carries a handle and
  // an application group ahead of its records. The VIEW, BLOCK_RECORD and LTYPE tables have to be
  // passed over without losing the layers between them.
  std::string tables =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
      // dxflib closes the header early and goes on with its variables.
      "9\n$EXTMIN\n10\n0.0\n20\n0.0\n"
      "0\nSECTION\n2\nTABLES\n"
      "0\nTABLE\n2\nVIEW\n5\n6\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
      "0\nVIEW\n5\n2A\n100\nAcDbSymbolTableRecord\n2\nTOP\n70\n0\n40\n12\n10\n0\n20\n0\n0\nENDTAB\n"
      "0\nTABLE\n2\nLAYER\n5\n2\n102\n{ACAD_XDICTIONARY\n360\n3\n102\n}"
      "\n330\n0\n100\nAcDbSymbolTable\n"
      "70\n4\n"
      "0\nLAYER\n5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\nRED\n70\n"
      "0\n"
      "62\n1\n6\nCONTINUOUS\n370\n-3\n390\nF\n"
      "0\nLAYER\n62\n-3\n2\nOFF\n70\n0\n"
      "0\nLAYER\n2\nPLAIN\n"
      "0\nLAYER\n2\nTRUE\n62\n5\n420\n3368601\n"
      "0\nENDTAB\n"
      "0\nTABLE\n2\nBLOCK_RECORD\n0\nBLOCK_RECORD\n2\n*Model_Space\n0\nENDTAB\n"
      "0\nTABLE\n2\nLTYPE\n0\nENDTAB\n"
      "0\nENDSEC\n";
  // The faces name a layer but no colour, so what they show is the layer's colour. They lie on
  // separate layers and so in separate objects, where faces[0] is the one meant.
  std::string faces =
      DxfText().Face(0, "RED").Face(0, "OFF").Face(0, "PLAIN").Face(0, "TRUE").Str();
  Drawing d(faces, tables);
  ASSERT_TRUE(d.result.Ok()) << d.result.errors;
  struct Case {
    const char* layer;
    float r, g, b;
  };
  // PLAIN has no colour group and is white. TRUE has both 62 and 420, and 420 wins: 3368601 is
  // 0x336699, so red is 0x33 = 51 of 255 = 0.2, green 102 of 255 = 0.4 and blue 153 of 255 = 0.6.
  const Case cases[] = {
      {"RED", 1, 0, 0},
      {"OFF", 0, 1, 0},  // a negative number: the layer is off, drawn in its colour
      {"PLAIN", 1, 1, 1},
      {"TRUE", 0.2f, 0.4f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    pObject* layer = d.Object(c.layer);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->CountFaces(), 1);
    readertest::ExpectColorNear(layer->faces[0]->material->diffuse, c.r, c.g, c.b, 1e-6f);
  }
}

TEST(DxfDrawing, PointsWithoutZLieAtTheElevation)
{
  struct Case {
    const char* what;
    std::string text;
    float z;
  };
  // In the second case group 38 follows the points, so the elevation must still reach points
  // already read. In the last one the vertices carry z = 9, which gives way to the header's -2
  // because the polyline is flat.
  const Case cases[] = {
      {"line", "0\nLINE\n8\nL\n10\n1\n20\n2\n11\n3\n21\n4\n", 0},
      {"elevation after the point", "0\nLINE\n8\nL\n10\n1\n20\n2\n11\n3\n21\n4\n38\n7\n", 7},
      {"lwpolyline", "0\nLWPOLYLINE\n8\nL\n90\n2\n38\n5\n10\n1\n20\n2\n10\n3\n20\n4\n", 5},
      {"2-d polyline at its header's elevation",
       "0\nPOLYLINE\n8\nL\n10\n0\n20\n0\n30\n-"
       "2\n0\nVERTEX\n10\n1\n20\n2\n30\n9\n0\nVERTEX\n10\n3\n20\n4\n"
       "30\n9\n0\nSEQEND\n",
       -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d(c.text);
    ASSERT_TRUE(d.result.Ok()) << d.result.errors;
    ASSERT_EQ(d.Object("L")->lines.CountItems(), 1);
    ExpectNear(d.LinePoint("L", 0), 1, 2, c.z);
    ExpectNear(d.LinePoint("L", 1), 3, 4, c.z);
  }
}

// A circle of radius 1 about (1, 2, 3) in the plane of its extrusion
// direction, by the arbitrary-axis rule.
TEST(DxfDrawing, ExtrusionCarriesPlanarEntitiesIntoTheWorld)
{
  struct Case {
    // The value of group 210 followed by the whole groups 220 and 230; the fixture text ends with
    // the code 210 so that this can be appended to it.
    const char* extrusion;
    float cx, cy, cz;
    int axis;  // the world axis the circle's plane is normal to
  };
  // For the direction (1, 0, 0) the plane's x axis is Z x N = (0, 1, 0) and its y axis N x X = (0,
  // 0, 1), so (1, 2, 3) goes to 1 * (0, 1, 0) + 2 * (0, 0, 1) + 3 * (1, 0, 0) = (3, 1, 2). The
  // last direction has length 2 and must be normalized first, or the circle would land at y = 6.
  const Case cases[] = {
      {"0\n220\n0\n230\n1", 1, 2, 3, 2},
      {"0\n220\n0\n230\n-1", -1, 2, -3, 2},  // mirrored, as AutoCAD writes mirror copies
      {"1\n220\n0\n230\n0", 3, 1, 2, 0},
      {"0\n220\n2\n230\n0", -1, 3, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extrusion);
    Drawing d("0\nCIRCLE\n8\nC\n10\n1\n20\n2\n30\n3\n40\n1\n210\n" + std::string(c.extrusion)
              + "\n");
    ASSERT_TRUE(d.result.Ok()) << d.result.errors;
    pObject* circle = d.Object("C");
    // A closed curve has as many points as segments, because the last segment returns to the first
    // point instead of to a copy of it.
    ASSERT_EQ(circle->linePoints.CountItems(), 64);
    ASSERT_EQ(circle->lines.CountItems(), 64);
    float centre[3] = {c.cx, c.cy, c.cz};
    // Points spread evenly round a circle average to its centre, which the distance checks alone
    // would take on trust.
    pPoint3 sum(0, 0, 0);
    for (int32 i = 0; i < 64; i++) {
      pPoint3 p = d.LinePoint("C", i);
      float q[3] = {p.x, p.y, p.z};
      // Along the normal the whole circle keeps the centre's coordinate; together with the
      // distance of 1 this pins both the plane and the radius.
      EXPECT_NEAR(q[c.axis], centre[c.axis], 1e-3f);
      float dx = p.x - c.cx, dy = p.y - c.cy, dz = p.z - c.cz;
      EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 1, 1e-3f);
      sum += p;
    }
    ExpectNear(sum / 64, c.cx, c.cy, c.cz);
  }
}

TEST(DxfDrawing, EntitiesAndWhatTheyDraw)
{
  struct Case {
    const char* what;
    std::string text;
    // What the object E must hold. Three zeros mean more than an empty object: no object E may
    // exist.
    int32 lines, dots, faces;
  };
  // Builds a flat VERTEX without z; more takes further whole groups, such as the flags in 70.
  auto vertex = [](float x, float y, const char* more = "") {
    return "0\nVERTEX\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n" + more;
  };
  // Ends with its own SEQEND, so a polyline header followed by square is a complete entity. The
  // polyface below leaves SEQEND to its case.
  std::string square = vertex(0, 0) + vertex(1, 0) + vertex(1, 1) + vertex(0, 1) + "0\nSEQEND\n";
  // Vertices flagged 192 carry positions; those flagged 128 alone are faces that name positions
  // counted from 1. A minus sign hides an edge and is not part of the index, and the repeated 4 in
  // 1, -3, 4, 4 makes a triangle of corners 1, 3 and 4.
  std::string polyface = "0\nPOLYLINE\n8\nE\n66\n1\n70\n64\n71\n4\n72\n2\n"
                         + vertex(0, 0, "70\n192\n") + vertex(1, 0, "70\n192\n")
                         + vertex(1, 1, "70\n192\n") + vertex(0, 1, "70\n192\n")
                         + "0\nVERTEX\n10\n0\n20\n0\n70\n128\n71\n1\n72\n2\n73\n3\n"
                         + "0\nVERTEX\n10\n0\n20\n0\n70\n128\n71\n1\n72\n-3\n73\n4\n74\n4\n";
  // Curves are cut at 64 segments to the full turn: 90 degrees give 16, and the arc from 270 to 90
  // passes through 0 and spans 180, so 32. Straight polylines have one segment fewer than vertices
  // when open and as many when closed. The spline case starts with a vertex flagged 16, a frame
  // point, so four of its five vertices remain and give 3 segments.
  const Case cases[] = {
      {"point", "0\nPOINT\n8\nE\n10\n1\n20\n1\n", 0, 1, 0},
      {"3dface", DxfText().Face(0, "E").Str(), 0, 0, 1},
      {"solid", "0\nSOLID\n8\nE\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n", 0, 0,
       1},
      {"trace", "0\nTRACE\n8\nE\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n", 0, 0, 1},
      {"circle", "0\nCIRCLE\n8\nE\n40\n2\n", 64, 0, 0},
      {"quarter arc", "0\nARC\n8\nE\n40\n2\n50\n0\n51\n90\n", 16, 0, 0},
      {"arc across 0 degrees", "0\nARC\n8\nE\n40\n2\n50\n270\n51\n90\n", 32, 0, 0},
      {"ellipse", "0\nELLIPSE\n8\nE\n11\n2\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n",
       64, 0, 0},
      {"half ellipse", "0\nELLIPSE\n8\nE\n11\n2\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n3.14159265\n",
       32, 0, 0},
      {"open lwpolyline", "0\nLWPOLYLINE\n8\nE\n70\n0\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n",
       2, 0, 0},
      {"closed lwpolyline",
       "0\nLWPOLYLINE\n8\nE\n70\n1\n10\n0\n20\n0\n10\n1\n20\n0\n10\n1\n20\n1\n", 3, 0, 0},
      {"lwpolyline with a half-circle bulge",
       "0\nLWPOLYLINE\n8\nE\n10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n", 32, 0, 0},
      {"closed 2-d polyline", "0\nPOLYLINE\n8\nE\n70\n1\n" + square, 4, 0, 0},
      {"open 3-d polyline", "0\nPOLYLINE\n8\nE\n70\n8\n" + square, 3, 0, 0},
      {"closed 3-d polyline", "0\nPOLYLINE\n8\nE\n70\n9\n" + square, 4, 0, 0},
      {"spline frame points left out",
       "0\nPOLYLINE\n8\nE\n70\n4\n" + vertex(5, 5, "70\n16\n") + square, 3, 0, 0},
      {"polyface mesh, one edge hidden", polyface + "0\nSEQEND\n", 0, 0, 2},
      {"polygon mesh", "0\nPOLYLINE\n8\nE\n70\n16\n71\n2\n72\n2\n" + square, 0, 0, 1},
      {"text and hatches draw nothing", "0\nTEXT\n8\nE\n10\n0\n20\n0\n1\nhello\n0\nHATCH\n8\nE\n",
       0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d(c.text);
    ASSERT_TRUE(d.result.Ok()) << d.result.errors;
    pObject* e = d.Object("E");
    // An entity that draws nothing must not open its layer either, so there is no object to look
    // into.
    if (c.lines + c.dots + c.faces == 0) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->lines.CountItems(), c.lines);
    EXPECT_EQ(e->dots.CountItems(), c.dots);
    EXPECT_EQ(e->CountFaces(), c.faces);
    // Both ends must name existing line points, and different ones: a segment that returns to its
    // own start would mean a repeated point was not left out.
    for (int32 i = 0; i < e->lines.CountItems(); i++) {
      EXPECT_LT(e->lines[i].first, e->linePoints.CountItems());
      EXPECT_LT(e->lines[i].second, e->linePoints.CountItems());
      EXPECT_NE(e->lines[i].first, e->lines[i].second);
    }
  }
}

TEST(DxfDrawing, FaceCornersOfSolidsAndPolyfaces)
{
  Drawing solid("0\nSOLID\n8\nE\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n");
  ASSERT_TRUE(solid.result.Ok()) << solid.result.errors;
  // Corners 1, 2, 3, 4 zig-zag: the outline is 1, 2, 4, 3.
  EXPECT_EQ(Corners(*solid.Object("E")->faces[0]), (std::vector<int32>{0, 1, 3, 2}));

  // The positions are (0, 0), (1, 1), (2, 0) and (3, 1), all different, so the count of 4 vertices
  // holds whether or not equal points are merged.
  std::string vertices;
  for (int i = 0; i < 4; i++)
    vertices +=
        "0\nVERTEX\n10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 2) + "\n70\n192\n";
  // Builds a face record: flag 128 without 64, no position, and the corner groups 71 to 74 as
  // given.
  auto record = [](const char* indices) { return "0\nVERTEX\n70\n128\n" + std::string(indices); };
  std::string polyline = "0\nPOLYLINE\n8\nE\n70\n64\n" + vertices
                         + record("71\n1\n72\n-2\n73\n3\n74\n-4\n")   // hidden edges, all corners
                         + record("71\n4\n72\n3\n73\n2\n74\n4\n")     // last repeats first: 3
                         + record("71\n1\n72\n2\n73\n9\n")            // no vertex 9: dropped
                         + record("71\n1\n72\n2\n") + "0\nSEQEND\n";  // two corners: dropped
  Drawing d(polyline);
  ASSERT_TRUE(d.result.Ok()) << d.result.errors;
  pObject* e = d.Object("E");
  EXPECT_EQ(e->CountVertices(), 4);
  ASSERT_EQ(e->CountFaces(), 2);
  // Indices in the file count from 1 and here from 0: 1, -2, 3, -4 becomes 0, 1, 2, 3, and 4, 3,
  // 2, 4 becomes 3, 2, 1 once the closing repeat is gone.
  EXPECT_EQ(Corners(*e->faces[0]), (std::vector<int32>{0, 1, 2, 3}));
  EXPECT_EQ(Corners(*e->faces[1]), (std::vector<int32>{3, 2, 1}));
  EXPECT_NE(d.trace.find("polyface mesh: 2 of 4 faces name fewer than 3 or missing vertices, "
                         "dropped\n"),
            std::string::npos)
      << d.trace;
}

// A bulge of 1 bends the segment from (0, 0) to (2, 0) into a half circle
// about (1, 0): to the right of the way for a turn to the left.
TEST(DxfDrawing, BulgesAreArcs)
{
  // A bulge is the tangent of a quarter of the arc's angle, so 1 is tan 45 degrees and the arc
  // spans 180. At 64 segments to the turn that is 32 segments, and 33 points since the arc is
  // open.
  for (float bulge : {1.0f, -1.0f}) {
    SCOPED_TRACE(bulge);
    Drawing d("0\nLWPOLYLINE\n8\nE\n10\n0\n20\n0\n42\n" + std::to_string(bulge)
              + "\n10\n2\n20\n0\n");
    ASSERT_TRUE(d.result.Ok()) << d.result.errors;
    pObject* e = d.Object("E");
    ASSERT_EQ(e->linePoints.CountItems(), 33);
    ExpectNear(d.LinePoint("E", 0), 0, 0, 0);
    // Point 16 is halfway. A positive bulge runs counterclockwise, so on the way from x = 0 to x =
    // 2 it dips to (1, -1); a negative one rises to (1, 1).
    ExpectNear(d.LinePoint("E", 16), 1, -bulge, 0);
    ExpectNear(d.LinePoint("E", 32), 2, 0, 0);
    for (int32 i = 0; i < 33; i++) {
      pPoint3 p = d.LinePoint("E", i);
      EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1, 1e-3f);
    }
  }
}

// Block B: its base at (1, 0, 0), a line from the base one unit along x on
// layer 0, a dot at the base on layer P.
std::string Blocks(const std::string& more = "")
{
  // The text in more goes after B but inside the same section, so blocks added there can insert B.
  // The line's group 62 with 0 is BYBLOCK, which leaves its colour to the insert.
  return "0\nSECTION\n2\nBLOCKS\n"
         "0\nBLOCK\n5\n20\n100\nAcDbBlockBegin\n2\nB\n70\n0\n10\n1\n20\n0\n30\n0\n3\nB\n"
         "0\nLINE\n8\n0\n62\n0\n10\n1\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n"
         "0\nPOINT\n8\nP\n10\n1\n20\n0\n30\n0\n"
         "0\nENDBLK\n5\n21\n100\nAcDbBlockEnd\n"
         + more + "0\nENDSEC\n";
}

TEST(DxfDrawing, InsertsPlaceBlocks)
{
  struct Case {
    const char* what;
    std::string groups;
    // Rows times columns; it counts the block's line and its dot alike.
    int32 copies;
    float x0, y0, z0, x1, y1, z1;  // the first copy of the line
  };
  // The base (1, 0, 0) is taken off first, then the copy is scaled, turned and moved. The line's
  // far end (2, 0, 0) becomes (1, 0, 0); scaled by 2 and moved by 10 it is at x = 12, and turned
  // by 90 degrees it is (0, 1, 0) and ends at (10, 1, 0). The extrusion acts on the insertion
  // point as well, which is why the mirrored copy starts at -10.
  const Case cases[] = {
      {"at a point", "10\n10\n20\n0\n30\n0\n", 1, 10, 0, 0, 11, 0, 0},
      {"scaled", "10\n10\n20\n0\n30\n0\n41\n2\n42\n2\n43\n2\n", 1, 10, 0, 0, 12, 0, 0},
      {"turned", "10\n10\n20\n0\n30\n0\n50\n90\n", 1, 10, 0, 0, 10, 1, 0},
      {"in rows and columns", "10\n10\n20\n0\n30\n0\n70\n3\n71\n2\n44\n5\n45\n5\n", 6, 10, 0, 0, 11,
       0, 0},
      {"mirrored by its extrusion", "10\n10\n20\n0\n30\n0\n210\n0\n220\n0\n230\n-1\n", 1, -10, 0, 0,
       -11, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d("0\nINSERT\n8\nI\n62\n3\n2\nB\n" + c.groups, Blocks());
    ASSERT_TRUE(d.result.Ok()) << d.result.errors;
    // Layer 0 in the block stands for the insert's layer, BYBLOCK for its colour.
    pObject* lines = d.Object("I");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->lines.CountItems(), c.copies);
    ExpectNear(d.LinePoint("I", 0), c.x0, c.y0, c.z0);
    ExpectNear(d.LinePoint("I", 1), c.x1, c.y1, c.z1);
    ASSERT_NE(d.Object("P"), nullptr);
    // The dot names layer P inside the block and keeps it: only layer 0 gives way to the insert's
    // layer.
    EXPECT_EQ(d.Object("P")->dots.CountItems(), c.copies);
    EXPECT_EQ(d.Object("0"), nullptr);
  }
}

TEST(DxfDrawing, BlockColoursAndNesting)
{
  // Block F: a face on layer 0 BYBLOCK, one BYLAYER, one red, and B inside
  // it at (0, 5, 0).
  std::string blocks =
      Blocks("0\nBLOCK\n2\nF\n10\n0\n20\n0\n30\n0\n" + DxfText().Face(0, "0", 0).Str()
             + DxfText().Face(1, "0").Str() + DxfText().Face(2, "0", 1).Str()
             + "0\nINSERT\n8\n0\n2\nB\n10\n0\n20\n5\n30\n0\n0\nENDBLK\n");
  std::string layers = DxfText().LayerTable("I", 5).Str();
  Drawing d("0\nINSERT\n8\nI\n62\n3\n2\nF\n10\n100\n20\n0\n30\n0\n", layers + blocks);
  ASSERT_TRUE(d.result.Ok()) << d.result.errors;
  pObject* i = d.Object("I");
  ASSERT_EQ(i->CountFaces(), 3);
  EXPECT_EQ(i->faces[0]->material->diffuse, pSpectra(0, 1, 0));  // the insert's colour
  EXPECT_EQ(i->faces[1]->material->diffuse, pSpectra(0, 0, 1));  // the insert's layer's
  EXPECT_EQ(i->faces[2]->material->diffuse, pSpectra(1, 0, 0));
  ExpectNear(d.Vertex("I", 0), 100, 0, 0);
  // B inside F: its line from (100, 5, 0).
  ASSERT_EQ(i->lines.CountItems(), 1);
  // The inner insert and B's line are both on layer 0, so the layer has to be handed down through
  // two levels to end up as I. B's base goes to (0, 5, 0) in F and from there to (100, 5, 0).
  ExpectNear(d.LinePoint("I", 0), 100, 5, 0);
}

// A bad insert costs its copies but not the drawing: the read succeeds and the loss is told in the
// trace.
TEST(DxfDrawing, InsertsThatCannotBePlacedAreDroppedAndSaidSo)
{
  struct Case {
    const char* what;
    std::string blocks, entities, trace;
  };
  // In the case of X and Y the loop shows when Y leads back to X, so the message names X although
  // X does not insert itself directly. The last case asks for 30000 * 30000 = 900 million copies
  // against a limit of 1048576 points.
  const Case cases[] = {
      {"an undefined block", "", "0\nINSERT\n8\nI\n2\nNONE\n",
       "insert of the undefined block 'NONE' dropped\n"},
      {"a block that inserts itself",
       Blocks("0\nBLOCK\n2\nA\n0\nINSERT\n2\nA\n0\nLINE\n11\n1\n0\nENDBLK\n"),
       "0\nINSERT\n8\nI\n2\nA\n", "block 'A' inserts itself: insert dropped\n"},
      {"two blocks inserting each other",
       Blocks("0\nBLOCK\n2\nX\n0\nINSERT\n2\nY\n0\nENDBLK\n0\nBLOCK\n2\nY\n0\nINSERT\n2\nX\n0\nENDB"
              "LK\n"),
       "0\nINSERT\n8\nI\n2\nX\n", "block 'X' inserts itself: insert dropped\n"},
      {"rows and columns beyond memory", Blocks(), "0\nINSERT\n8\nI\n2\nB\n70\n30000\n71\n30000\n",
       "inserts place more than 1048576 points: the rest dropped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d(c.entities, c.blocks);
    ASSERT_TRUE(d.result.Ok()) << d.result.errors;
    EXPECT_NE(d.trace.find(c.trace), std::string::npos) << d.trace;
  }
}

// Layer names spell how a value is classified: a number given as a name
// reads as "%d" or "%f" would print it.
TEST(DxfDrawing, ValuesAreNumbersOnlyWhenTheWholeLineIs)
{
  struct Case {
    const char* value;
    const char* name;
  };
  // A minus sign, digits, a point and an exponent make a number, of which the leading part that
  // can be read counts: "1.5.3" gives 1.5 and "1-2" gives 1. A plus sign, a trailing blank or an x
  // leaves the line a word with its spelling kept. Integers too large stop at 9223372036854775807,
  // and 9007199254740993.5 comes out as ...994 because doubles of that size lie 2 apart.
  const Case cases[] = {
      {"12", "12"},
      {"-007", "-7"},
      {"1e5", "100000.000000"},
      {".5", "0.500000"},
      {"5.", "5.000000"},
      {"1.5.3", "1.500000"},
      {"1-2", "1"},
      {"-inf", "-inf"},
      {"+5", "+5"},
      {"12 ", "12 "},
      {"0x1A", "0x1A"},
      {"99999999999999999999", "9223372036854775807"},
      {"12\r", "12"},
      {"-", "0"},
      {"1e", "1.000000"},
      {"-0.0", "-0.000000"},
      {"0.94", "0.940000"},
      {"-12.", "-12.000000"},
      {"123456789012345678", "123456789012345678"},
      {"1234567890123456789", "1234567890123456789"},
      {"1.23456789012345678", "1.234568"},
      {"9007199254740993.5", "9007199254740994.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The point needs no coordinates here, since its layer name is all that is checked.
    Drawing d("0\nPOINT\n8\n" + std::string(c.value) + "\n");
    ASSERT_TRUE(d.result.Ok()) << d.result.errors;
    ASSERT_EQ(d.result.scene->objects.CountItems(), 2);
    EXPECT_STREQ(d.result.scene->objects[0]->name, c.name);
  }
}

}  // namespace
