// Real files of other programs: the LightWave objects of assimp's test models
// load with the face counts assimp reads, each is taken by exactly one of
// the LightWave readers, and every reader refuses the other's form and our
// samples of the other formats.

#include "addons/contract/testing/FailureChecks.h"
#include "addons/lwo2/tests/Lwo2Fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace lwo2test;

namespace {

namespace fs = std::filesystem;

const char kAssimpModels[] = "/usr/share/assimp/models";
const char* const kOtherReaders[] = {"nff",  "nffwtk", "dxf", "off", "3ds",
                                     "lwob", "iob",    "cob", "3d2"};

struct Expected {
  std::string path;
  int64 faces;
};

std::vector<Expected> ExpectedCounts()
{
  std::ifstream in(VELURN_LWO2_TESTS "/assimp-lwo2-faces.txt");
  std::vector<Expected> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    Expected row;
    fields >> row.path >> row.faces;
    rows.push_back(row);
  }
  return rows;
}

// Refused by SetInput: the binary readers say 5 without a word, the text
// readers end their format check with a mismatch.
void ExpectNotTaken(const readertest::Result& r)
{
  EXPECT_NE(r.setInput, 0);
  EXPECT_EQ(r.scene, nullptr);
}

int64 Faces(const pScene& scene)
{
  int64 faces = 0;
  for (int32 i = 0; i < scene.objects.CountItems(); i++)
    faces += scene.objects[i]->faces.CountItems();
  return faces;
}

TEST(Lwo2RealFiles, AssimpsModelsLoadWithTheFacesAssimpReads)
{
  if (!fs::is_directory(kAssimpModels))
    GTEST_SKIP() << "assimp-testmodels is not installed";
  std::vector<Expected> rows = ExpectedCounts();
  ASSERT_EQ(rows.size(), 36u);
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.path);
    readertest::Result r = Lwo2Reader().Run(std::string(kAssimpModels) + "/" + row.path);
    ASSERT_TRUE(r.Ok()) << r.errors;
    EXPECT_EQ(Faces(*r.scene), row.faces);
  }
}

// Faces whose corners run counter-clockwise seen from outside: the normal of
// their first three corners points away from the object's centre.
int32 FacesTurnedInwards(const pObject& object)
{
  const pPointsArray& points = *object.vertices;
  pPoint3 centre(0, 0, 0);
  for (int32 i = 0; i < points.CountItems(); i++)
    centre = centre + points[i];
  centre = centre * (1.0f / float(points.CountItems()));
  int32 inwards = 0;
  for (int32 f = 0; f < object.faces.CountItems(); f++) {
    const pFace& face = *object.faces[f];
    pVector3 normal =
        pVector3(points[face[0]], points[face[1]]) ^ pVector3(points[face[0]], points[face[2]]);
    pVector3 outwards(centre, points[face[0]]);
    inwards += normal * outwards < 0.0f;
  }
  return inwards;
}

TEST(Lwo2RealFiles, ClosedModelsFaceOutwards)
{
  fs::path box = fs::path(kAssimpModels) / "LWO" / "LWO2" / "boxuv.lwo";
  if (!fs::exists(box))
    GTEST_SKIP() << "assimp-testmodels is not installed";
  for (const std::string& path :
       {box.string(), std::string(VELURN_SOURCE_DIR) + "/samples/lwo2/stool.lwo"}) {
    SCOPED_TRACE(path);
    readertest::Result r = Lwo2Reader().Run(path);
    ASSERT_TRUE(r.Ok()) << r.errors;
    pObject& first = *r.scene->objects[0];
    ASSERT_GE(first.faces.CountItems(), 6);
    EXPECT_EQ(FacesTurnedInwards(first), 0);
  }
}

TEST(Lwo2RealFiles, EveryOtherReaderRefusesThem)
{
  if (!fs::is_directory(kAssimpModels))
    GTEST_SKIP() << "assimp-testmodels is not installed";
  for (const char* other : kOtherReaders) {
    readertest::Reader reader(other);
    for (const Expected& row : ExpectedCounts()) {
      SCOPED_TRACE(std::string(other) + " " + row.path);
      ExpectNotTaken(reader.Run(std::string(kAssimpModels) + "/" + row.path));
    }
  }
}

TEST(Lwo2RealFiles, OlderLightwaveObjectsGoToTheLwobReader)
{
  fs::path dir = fs::path(kAssimpModels) / "LWO" / "LWOB";
  if (!fs::is_directory(dir))
    GTEST_SKIP() << "assimp-testmodels is not installed";
  readertest::Reader lwob("lwob");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".lwo")
      continue;
    SCOPED_TRACE(entry.path().string());
    readertest::ExpectRefused(Lwo2Reader().Run(entry.path()));
    EXPECT_TRUE(lwob.Run(entry.path()).Ok());
    files++;
  }
  EXPECT_EQ(files, 4);
}

// Our samples of the other formats, and of this one to the other readers.
TEST(Lwo2RealFiles, TheSamplesOfEveryOtherFormatAreRefused)
{
  int files = 0;
  for (const char* other : kOtherReaders) {
    for (const auto& entry :
         fs::directory_iterator(fs::path(VELURN_SOURCE_DIR) / "samples" / other)) {
      if (entry.path().extension() == ".py")
        continue;
      SCOPED_TRACE(entry.path().string());
      readertest::ExpectRefused(Lwo2Reader().Run(entry.path()));
      files++;
    }
    SCOPED_TRACE(other);
    ExpectNotTaken(
        readertest::Reader(other).Run(std::string(VELURN_SOURCE_DIR) + "/samples/lwo2/stool.lwo"));
  }
  EXPECT_GT(files, 9);
}

}  // namespace
