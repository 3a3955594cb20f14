// Loads on several threads against the serial load of the same file: the
// probe's whole output (trace with every vertex, messages, result) must be
// the same bytes, whatever the thread count and however the input is cut
// into windows and ranges.
#include "addons/contract/testing/SerialParallel.h"
#include "addons/obj/tests/ObjTestSupport.h"

#include <filesystem>

namespace {

using readertest::Slurp;

void ExpectSameAsSerial(const std::string& dir, const std::string& file, bool fails = false,
                        const std::string& extra = "")
{
  readertest::ExpectSameAsSerial("obj", dir, file, fails, extra);
}

// Every statement the reader knows, with the odd forms writers leave, over
// several objects: what the ranges must hand back in order.
// It starts with a byte order mark.
std::string Mixed(int copies)
{
  std::string text = "\xEF\xBB\xBF# mixed\r\nmtllib m.mtl\n";
  for (int i = 0; i < copies; i++) {
    std::string n = std::to_string(i);
    text += "o part" + n + "\n";
    text += "v " + n + " 0 0\nv 1 " + n + ".5 0 0.5 0.25 1\nv 0 1 -" + n + "e-1\n";
    text += "  v 1 1 1 1\r\n\tvt 0.5\nvt 1 0 0\nvn 0 0 1\nvn 0 1 0 # up\n";
    text += "usemtl red\ns " + std::to_string(i % 3) + "\n";
    text += "f 1 2 3\nf -1/-1/-1 -2/-2/-2 -3/-1/-2 -4//-1\nf 1/1/ 2// 3\n";
    text += "f 1 2 \\\n 3 4\nf 1 2 3 \\ # a comment after the mark\n\n";
    text += "v 2 2 2 # tail\n#v 9 9 9 \\\nf 2 3\nf 4\nl 1 2 3\np -1 -2\n";
    text += "g left right\nf 1 2 99\nf 1 2 3 4 5\ns off\nf -1 -2 -3\n";
    text += "v 1.#IND 0 0\nvt 0 0 0\ncstype bezier\nfrobnicate 1 2\n\n\n";
    text += "f 1/1 2/1 " + std::to_string(i + 5) + "/1\n";
  }
  return text + "v 0 0 9";  // no line feed at the end
}

const std::string kMaterials = "newmtl red\nKd 1 0 0\n";

}  // namespace

TEST(ObjParallel, SamplesLoadAsSerially)
{
  for (const char* sample : {"chair.obj", "colours.obj"})
    ExpectSameAsSerial(std::string(VELURN_SAMPLES_DIR) + "/obj", sample);
}

// A seed holds the model and its library, apart at the first NUL.
TEST(ObjParallel, FuzzSeedsLoadAsSerially)
{
  std::string seeds = std::string(VELURN_SAMPLES_DIR) + "/../fuzz/seeds/obj";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
    std::string bytes = Slurp(entry.path());
    size_t nul = bytes.find('\0');
    readertest::TempDir dir;
    dir.Write("o.obj", bytes.substr(0, nul));
    if (nul != std::string::npos)
      dir.Write("m.mtl", bytes.substr(nul + 1));
    ExpectSameAsSerial(dir.Path(), "o.obj");
    count++;
  }
  EXPECT_GT(count, 0);
}

TEST(ObjParallel, GeneratedFilesLoadAsSerially)
{
  readertest::TempDir dir;
  dir.Write("m.mtl", kMaterials);
  dir.Write("mixed.obj", Mixed(60));
  ExpectSameAsSerial(dir.Path(), "mixed.obj");
  // Comments and blank lines alone over whole windows.
  dir.Write("sparse.obj", "v 0 0 0\n" + std::string(20000, '\n') + "# x\n" + Mixed(2).substr(3)
                              + "\n" + std::string(9000, '#') + "\n\n");
  ExpectSameAsSerial(dir.Path(), "sparse.obj");
  // One line longer than any window.
  dir.Write("long.obj",
            Mixed(3) + "\nf" + std::string(30000, ' ') + "1 2 3\n" + Mixed(3).substr(3));
  ExpectSameAsSerial(dir.Path(), "long.obj");
}

// Enough positions, texture coordinates and normals given twice (and -0
// beside 0) for the vertex join to share them out over threads.
TEST(ObjParallel, JoinedVerticesAsSerially)
{
  std::string text;
  const int kSide = 200;
  for (int copy = 0; copy < 2; copy++)
    for (int j = 0; j < kSide; j++)
      for (int i = 0; i < kSide; i++) {
        std::string x = std::to_string(i), y = std::to_string(j);
        text += "v " + x + " " + y + (copy ? " -0\n" : " 0\n");
        text += "vt " + x + " " + y + "\nvn 0 0 1\n";
      }
  // Corners of equal vertices, as the join makes them one.
  int half = kSide * kSide;
  auto corner = [](int k) {
    std::string n = std::to_string(k);
    return " " + n + "/" + n + "/" + n;
  };
  // Runs of smoothing groups, flat faces and materials, and faces dropped
  // once the file is read, in one large group.
  const char* switches[] = {"s off\n", "s 2\n", "usemtl red\n", "s 1\n", "f 1 2 99999999\n"};
  int turn = 0;
  for (int f = 1; f + kSide < half; f += 7) {
    text += "f" + corner(f) + corner(f + half) + corner(f + kSide) + "\n";
    if (f % 700 == 1)
      text += switches[turn++ % 5];
  }
  text += "f -1 -2 1\n";
  readertest::TempDir dir;
  dir.Write("m.mtl", kMaterials);
  dir.Write("joined.obj", "mtllib m.mtl\n" + text);
  ExpectSameAsSerial(dir.Path(), "joined.obj");
}

// The first error in file order, with its line, as the serial load gives it.
TEST(ObjParallel, ErrorsInLaterRangesAreTheSerialOnes)
{
  readertest::TempDir dir;
  dir.Write("m.mtl", kMaterials);
  const char* faults[] = {"v 1 x 2\n",   "f 1 2 three\n",  "vn 0 1\n",   "v 1 2 3 4 5\n",
                          "vt\n",        "s on\n",         "\x01\x02\n", "v 1 2 \\\n x\n",
                          "g a\x01 b\n", "f 1 2 \\\n3 x\n"};
  int i = 0;
  for (const char* fault : faults) {
    std::string name = "fault" + std::to_string(i++) + ".obj";
    // Two faults: the first must win.
    dir.Write(name, Mixed(40) + "\n" + fault + Mixed(5).substr(3) + "\nf 1 2 three\n");
    ExpectSameAsSerial(dir.Path(), name, true);
  }
}

TEST(ObjParallel, OverTheLoadLimitAsSerially)
{
  readertest::TempDir dir;
  std::string text;
  for (int i = 0; i < 100000; i++)
    text += "v 1 2 3\nf -1 -1 -1\n";
  dir.Write("big.obj", text);
  ExpectSameAsSerial(dir.Path(), "big.obj", true, "VELURN_LOAD_LIMIT_MB=1");
}
