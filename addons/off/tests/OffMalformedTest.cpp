#include "addons/contract/testing/FailureChecks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <functional>

namespace {

using readertest::Reader;
using readertest::Result;
using readertest::TempDir;

struct Case {
  const char* what;
  std::string header;
  std::string geometry;  // written as "g.geom" beside the header
  const char* message;   // a part of the one-line error
};

const char* kGeometry = "g.geom";
const std::string kGood = "3 1 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n";
const std::string kUseGeometry = "name t\ngeometry indexed_poly fff g.geom\n";

TEST(OffMalformed, FailsWithOneLineAndNoScene)
{
  const Case cases[] = {
      {"header keywords out of order", "name t\ngeometry fff indexed_poly g.geom\n", kGood,
       "object.off:2: expected 'indexed_poly', found 'fff'"},
      {"unknown colours form", "name t\npolygon_colors pretty fff g.geom\n", kGood,
       "object.off:2: expected 'indexed', found 'pretty'"},
      {"unknown vertex order", "name t\nvertex_order default s sideways\n", kGood,
       "object.off:2: expected 'counter-clockwise'"},
      {"colour without blue", "name t\npolygon_colors default fff 1 0\n", kGood,
       "object.off:3: expected a number, found the end of input"},
      {"geometry file missing", "name t\ngeometry indexed_poly fff none.geom\n", kGood,
       "object.off:2: cannot open \"none.geom\""},
      {"geometry name leaves the directory", "name t\ngeometry indexed_poly fff ../g.geom\n", kGood,
       "cannot open \"../g.geom\": not a file name in"},
      {"geometry name with a path", "name t\ngeometry indexed_poly fff /etc/passwd\n", kGood,
       "cannot open \"/etc/passwd\""},
      {"geometry name is the parent", "name t\ngeometry indexed_poly fff ..\n", kGood,
       "cannot open \"..\""},
      {"colours name leaves the directory", "name t\npolygon_colors generic fff ../c\n", kGood,
       "cannot open \"../c\""},
      {"geometry name missing", "name t\ngeometry indexed_poly fff", kGood,
       "expected a word, found the end of input"},
      {"illegal character in the header", "name t\n# a comment\n", kGood,
       "object.off:2: illegal character '#'"},
      {"geometry cut short", kUseGeometry, "3 1 3\n0.5 0.5 0.5\n1.5 0.5 0.5\n0.5 1.5\n",
       "g.geom:5: expected a number, found the end of input"},
      {"faces cut short", kUseGeometry, "3 2 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n",
       "g.geom:6: expected an integer, found the end of input"},
      {"corners cut short", kUseGeometry, "3 2 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n3 1\n",
       "g.geom:6: corner count: expected length 1, found 3"},
      {"vertex count beyond the file", kUseGeometry, "100000000 1 0\n0 0 0\n",
       "g.geom:1: vertex count: expected length 1, found 100000000"},
      {"negative face count", kUseGeometry, "3 -1 0\n0 0 0\n1 0 0\n0 1 0\n",
       "face count: expected length"},
      {"corner count beyond the file", kUseGeometry, "3 1 3\n0 0 0\n1 0 0\n0 1 0\n999999999 1\n",
       "g.geom:5: corner count"},
      {"float vertex number", kUseGeometry, "3 1 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2.5 3\n",
       "g.geom:5: expected an integer, found '2.5'"},
      {"letters in the geometry", kUseGeometry, "3 1 3\n0 0 0\n1 x 0\n0 1 0\n3 1 2 3\n",
       "g.geom:3: illegal character 'x'"},
      {"binary geometry", kUseGeometry,
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0",
                   9),
       "g.geom:1: illegal character 0x7f"},
      {"colour count beyond the file", "name t\npolygon_colors indexed fff g.geom\n",
       "2 1\n1 0 0\n", "g.geom:1: colour count: expected length 1, found 2"},
      {"palette numbers cut short", "name t\npolygon_colors indexed fff g.geom\n",
       "1 3\n1 0 0\n1\n", "g.geom:4: expected an integer, found the end of input"},
  };
  Reader off("off");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write(kGeometry, c.geometry);
    // The message names the header or the file it failed in.
    readertest::ExpectOneLineFailure(off.Run(dir.Write("object.off", c.header)), "", c.message);
  }
}

// Siblings that are links: followed only to a file of the header's
// directory; a FIFO (named or linked) would block open() for good.
TEST(OffMalformed, SiblingLinksOutOfTheDirectoryAndFifosAreRefused)
{
  Reader off("off");
  TempDir outside;
  std::string secret = outside.Write("secret.geom", kGood);
  struct Sibling {
    const char* what;
    std::function<void(const TempDir&)> make;
    const char* message;
  };
  const Sibling siblings[] = {
      {"link out of the directory",
       [&](const TempDir& d) { symlink(secret.c_str(), (d.Path() + "/g.geom").c_str()); },
       "cannot open \"g.geom\": a link out of the header's directory"},
      {"relative link up",
       [&](const TempDir& d) {
         symlink(
             ("../" + std::filesystem::path(outside.Path()).filename().string() + "/secret.geom")
                 .c_str(),
             (d.Path() + "/g.geom").c_str());
       },
       "a link out of the header's directory"},
      {"FIFO", [](const TempDir& d) { mkfifo((d.Path() + "/g.geom").c_str(), 0600); },
       "g.geom\": not a regular file"},
      {"link to a FIFO",
       [](const TempDir& d) {
         mkfifo((d.Path() + "/pipe").c_str(), 0600);
         symlink("pipe", (d.Path() + "/g.geom").c_str());
       },
       "g.geom\": not a regular file"},
  };
  for (const Sibling& sibling : siblings) {
    SCOPED_TRACE(sibling.what);
    TempDir dir;
    sibling.make(dir);
    readertest::ExpectOneLineFailure(off.Run(dir.Write("object.off", kUseGeometry)), "",
                                     sibling.message);
  }
  TempDir dir;
  dir.Write("real.geom", kGood);
  symlink("real.geom", (dir.Path() + "/g.geom").c_str());
  Result inside = off.Run(dir.Write("object.off", kUseGeometry));
  EXPECT_EQ(inside.parse, 0) << "a link to a file of the same directory is read";
}

TEST(OffMalformed, RefusesHeadersNotStartingWithName)
{
  Reader off("off");
  for (const char* text : {"", "geometry indexed_poly fff g.geom\n", "\x01\x02", "4 2 5\n"}) {
    Result result = off.RunBytes(text, "object.off");
    EXPECT_NE(result.setInput, 0) << text;
    EXPECT_EQ(result.scene, nullptr);
  }
}

}  // namespace
