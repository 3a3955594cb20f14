// Real files of other programs (real-files.txt), and the readers that share
// the .off extension or any other: each takes only its own files.

#include "addons/contract/testing/FailureChecks.h"
#include "addons/goff/tests/GoffTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using gofftest::Goff;

namespace {

namespace fs = std::filesystem;

// An archive, not a directory, so its files have to be unpacked before the reader can open them.
const char kCgalData[] = "/usr/share/doc/libcgal-dev/data.tar.gz";
// Each name serves twice, as the reader to start and as the directory under samples that holds its
// files. A format added here needs both.
const char* const kOtherReaders[] = {"nff",  "nffwtk", "dxf", "off", "3ds",
                                     "lwob", "lwo2",   "iob", "cob", "3d2"};

// One row of the list. The counts are kept apart by kind: faces leaves out the polygons of one
// vertex (dots) and of two (lines). They stay 0 and unused when refused is set.
struct Expected {
  std::string path;
  bool refused = false;
  int32 faces = 0, dots = 0, lines = 0;
};

// A row is a path and then either the word refused or three numbers: "a/b.off 12 1 0" means 12
// faces, 1 dot and no line. Paths can't contain blanks, as the fields are split at them. Empty
// lines and those starting with # are passed over.
std::vector<Expected> ExpectedFiles()
{
  std::ifstream in(VELURN_GOFF_TESTS "/real-files.txt");
  std::vector<Expected> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    Expected row;
    std::string first;
    fields >> row.path >> first;
    row.refused = first == "refused";
    if (!row.refused) {
      // Throws when the field is no number, so a misspelt "refused" fails the test instead of
      // counting as 0 faces.
      row.faces = std::stoi(first);
      fields >> row.dots >> row.lines;
    }
    rows.push_back(row);
  }
  return rows;
}

// The OFF files of CGAL's data, unpacked once for the whole run.
const std::string& CgalFiles()
{
  // Has to come before root, whose initialiser unpacks into it. Being static, it keeps the files
  // in place for later calls.
  static readertest::TempDir dir;
  static const std::string root = [] {
    if (!fs::exists(kCgalData))
      return std::string();
    // The quotes keep the shell from expanding *.off in the current directory; tar matches it
    // against the names in the archive.
    std::string command = "tar -xzf " + std::string(kCgalData) + " -C " + dir.Path()
                          + " --wildcards '*.off' 2>/dev/null";
    // A failed unpacking gives the same empty string as a missing archive, so the rows that need
    // it are skipped.
    return std::system(command.c_str()) == 0 ? dir.Path() : std::string();
  }();
  return root;
}

// The file's place on this machine, or "" when its package is missing.
std::string Locate(const std::string& path)
{
  std::string full;
  if (path.rfind("cgal:", 0) == 0) {
    if (CgalFiles().empty())
      return "";
    // Drops the five characters of "cgal:", so "cgal:x/y.off" becomes x/y.off below the unpacked
    // root.
    full = CgalFiles() + "/" + path.substr(5);
  } else {
    full = "/usr/share/" + path;
  }
  return fs::exists(full) ? full : "";
}

// Leaves out the Python scripts that lie beside the samples. The order of the paths is
// unspecified, so callers must not depend on it.
std::vector<std::string> SamplesOf(const std::string& format)
{
  std::vector<std::string> paths;
  for (const auto& entry : fs::directory_iterator(fs::path(VELURN_SOURCE_DIR) / "samples" / format))
    if (entry.path().extension() != ".py")
      paths.push_back(entry.path().string());
  return paths;
}

}  // namespace

TEST(GoffRealFiles, LoadWithTheirHeadersCounts)
{
  // Counts the files found, refused ones included, so that the test is skipped only when not a
  // single one is on the machine.
  int files = 0;
  for (const Expected& row : ExpectedFiles()) {
    std::string path = Locate(row.path);
    if (path.empty())
      continue;
    SCOPED_TRACE(row.path);
    readertest::Result r = Goff().Run(path);
    files++;
    if (row.refused) {
      readertest::ExpectRefused(r);
      continue;
    }
    // Has to stop the test here, because the lines after it use the scene.
    ASSERT_TRUE(r.Ok()) << r.errors;
    const pObject& o = *r.scene->objects[0];
    EXPECT_EQ(o.CountFaces(), row.faces);
    EXPECT_EQ(o.dots.CountItems(), row.dots);
    EXPECT_EQ(o.lines.CountItems(), row.lines);
  }
  if (files == 0)
    GTEST_SKIP() << "none of assimp-testmodels, geomview and libcgal-demo is installed";
}

// The header-style Object File Format shares the extension: its reader and
// this one each refuse the other's files.
TEST(GoffRealFiles, HeaderStyleOffGoesToTheOffReader)
{
  readertest::Reader off("off");
  for (const std::string& path : SamplesOf("off")) {
    // Other files among these samples are not inputs of their own kind to try here; only those
    // with the shared extension matter.
    if (fs::path(path).extension() != ".off")
      continue;
    SCOPED_TRACE(path);
    readertest::ExpectRefused(Goff().Run(path));
    EXPECT_TRUE(off.Run(path).Ok());
  }
  std::vector<std::string> ours = SamplesOf("goff");
  for (const Expected& row : ExpectedFiles())
    if (std::string path = Locate(row.path); !path.empty() && !row.refused)
      ours.push_back(path);
  for (const std::string& path : ours) {
    SCOPED_TRACE(path);
    readertest::Result r = off.Run(path);
    // A nonzero setInput together with no scene means the reader turned the file down when it was
    // handed over, not later while parsing.
    EXPECT_NE(r.setInput, 0);
    EXPECT_EQ(r.scene, nullptr);
  }
}

// Our samples of the other formats, and of this one to the other readers.
TEST(GoffRealFiles, TheSamplesOfEveryOtherFormatAreRefused)
{
  int files = 0;
  for (const char* other : kOtherReaders) {
    for (const std::string& path : SamplesOf(other)) {
      SCOPED_TRACE(path);
      readertest::ExpectRefused(Goff().Run(path));
      files++;
    }
    readertest::Reader reader(other);
    for (const std::string& path : SamplesOf("goff")) {
      SCOPED_TRACE(std::string(other) + " " + path);
      readertest::Result r = reader.Run(path);
      EXPECT_NE(r.setInput, 0);
      EXPECT_EQ(r.scene, nullptr);
    }
  }
  // Guards against sample directories that turn out nearly empty, where the loops would pass
  // without checking much.
  EXPECT_GT(files, 10);
}
