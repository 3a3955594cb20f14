// Real files of other programs (Debian packages: 3-D printer beds of Cura,
// OpenSCAD's test files, assimp's models) load with the faces recorded in
// stl-real-files.txt, which agree with assimp's count where assimp reads
// them; the rest fail as assimp does. Every other reader refuses them and
// our samples, and this reader refuses the other readers' samples.

#include "addons/contract/testing/FailureChecks.h"
#include "addons/stl/tests/StlFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace stltest;

namespace {

namespace fs = std::filesystem;

const char* const kOtherReaders[] = {"nff",  "nffwtk", "dxf", "off", "3ds",
                                     "lwob", "lwo2",   "iob", "cob", "3d2"};

struct Row {
  std::string path;
  std::string faces;  // ours, or "fail"
  std::string assimp;
};

std::vector<Row> Rows()
{
  std::ifstream in(VELURN_STL_TESTS "/stl-real-files.txt");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    Row row;
    std::string dropped;
    fields >> row.path >> row.faces >> dropped >> row.assimp;
    rows.push_back(row);
  }
  return rows;
}

// The recorded files that are installed here.
std::vector<Row> InstalledRows()
{
  std::vector<Row> rows;
  for (const Row& row : Rows())
    if (fs::exists(row.path))
      rows.push_back(row);
  return rows;
}

TEST(StlRealFiles, LoadWithTheRecordedFacesOrFailAsAssimpDoes)
{
  std::vector<Row> rows = InstalledRows();
  ASSERT_EQ(Rows().size(), 95u);
  if (rows.empty())
    GTEST_SKIP() << "none of the packages with STL files is installed";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    readertest::Result r = StlReader().Run(row.path);
    if (row.faces == "fail") {
      EXPECT_EQ(row.assimp, "fail");
      EXPECT_FALSE(r.Ok());
      EXPECT_EQ(r.scene, nullptr);
      continue;
    }
    ASSERT_TRUE(r.Ok()) << r.errors;
    EXPECT_EQ(Faces(*r.scene), std::stoll(row.faces));
  }
}

TEST(StlRealFiles, EveryOtherReaderRefusesThemAndOurSamples)
{
  std::vector<std::string> paths;
  for (const Row& row : InstalledRows())
    paths.push_back(row.path);
  for (const char* sample : {"colored.stl", "two-solids.stl"})
    paths.push_back(std::string(VELURN_SAMPLES_DIR) + "/stl/" + sample);
  for (const char* other : kOtherReaders) {
    readertest::Reader reader(other);
    for (const std::string& path : paths) {
      SCOPED_TRACE(std::string(other) + " " + path);
      readertest::Result r = reader.Run(path);
      EXPECT_NE(r.setInput, 0);
      EXPECT_EQ(r.scene, nullptr);
    }
  }
}

TEST(StlRealFiles, TheOtherReadersSamplesAreRefused)
{
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(VELURN_SAMPLES_DIR)) {
    if (!entry.is_regular_file() || entry.path().parent_path().filename() == "stl")
      continue;
    SCOPED_TRACE(entry.path().string());
    readertest::ExpectRefused(StlReader().Run(entry.path()));
    files++;
  }
  EXPECT_GE(files, 20);
}

}  // namespace
