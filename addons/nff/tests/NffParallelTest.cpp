// NFF loads on several threads against the serial load of the same file,
// byte for byte through the probe (see SerialParallel.h).
#include "addons/contract/testing/SerialParallel.h"
#include "addons/nff/tests/NffTestSupport.h"

namespace {

void ExpectSameAsSerial(const std::string& dir, const std::string& file, bool fails = false)
{
  readertest::ExpectSameAsSerial("nff", dir, file, fails);
}

// Every command, with the forms a range cannot convert mixed in: numbers of
// other forms, commands over several lines or several on one, lights with
// and without a colour, patches, short polygons, unknown words and stray
// numbers, comments, a second viewpoint block.
std::string Mixed(int copies)
{
  std::string text = "b 0.1 0.2 0.3\n" + nfftest::kViewpoint;
  for (int i = 0; i < copies; i++) {
    std::string n = std::to_string(i);
    text += "f 0.5 0." + n + " 0.3 0.8 0.2 20 0 1\n";
    text += "l 1 2 " + n + "\nl 1 2 3 0.5 0.5 0.5 # coloured\nl 4 5 6\n# p 3\n";
    text += "p 3\n0 0 " + n + "\n1 0 0\n0 1 0\n";
    text += "p 4 0 0 0 1 0 0 1 1 0 0 1 -0 p 3\n\t1 1 1\r\n2 2 2\n  3 3 3\n";
    text += "pp 3\n0 0 0 0 0 1\n1 0 0 0 0 1 stray words\n0 1 0 0 0 1\n";
    text += "p 2\n0 0 0\n1 1 1\np 0\n";
    text += "p 3\n1e1 0 0\n0 1.5e-1 0\n0 0 .5\n";
    text += "s 0 0 " + n + " 1\nc 0 0 0 1 0 1 0 0.5\nt 0 0 0 0 0 1 2 0.5 0.5\n";
    text += "frobnicate 1 2 3\n42 17\np 3\n0 0 0\n0 0 0\n0 0 0 # all one\n";
    if (i % 9 == 4)
      text += nfftest::kViewpoint;
  }
  return text + "p 3 9 9 9 8 8 8 7 7 7";  // no line feed at the end
}

}  // namespace

TEST(NffParallel, SamplesLoadAsSerially)
{
  ExpectSameAsSerial(std::string(VELURN_SAMPLES_DIR) + "/nff", "lamp.nff");
}

TEST(NffParallel, GeneratedFilesLoadAsSerially)
{
  readertest::TempDir dir;
  dir.Write("mixed.nff", Mixed(50));
  ExpectSameAsSerial(dir.Path(), "mixed.nff");
  // Comments and blank lines alone over whole windows, one line longer
  // than any window.
  dir.Write("sparse.nff", Mixed(2) + "\n" + std::string(9000, '\n') + "#" + std::string(9000, 'x')
                              + "\np 3" + std::string(9000, ' ') + "0 0 0 1 0 0 0 1 0\n"
                              + Mixed(3));
  ExpectSameAsSerial(dir.Path(), "sparse.nff");
}

// Enough polygons over shared corners (and -0 beside 0) for the vertex
// join to run in batches on threads.
TEST(NffParallel, JoinedVerticesAsSerially)
{
  std::string text = nfftest::kViewpoint;
  const int kSide = 240;
  for (int j = 0; j + 1 < kSide; j++)
    for (int i = 0; i + 1 < kSide; i++) {
      std::string x = std::to_string(i), y = std::to_string(j);
      std::string x1 = std::to_string(i + 1), y1 = std::to_string(j + 1);
      text += "p 3\n" + x + " " + y + " 0\n" + x1 + " " + y + " -0\n" + x + " " + y1 + " 0\n";
      text += "p 3 " + x1 + " " + y + " 0 " + x1 + " " + y1 + " 0 " + x + " " + y1 + " -0\n";
    }
  readertest::TempDir dir;
  dir.Write("joined.nff", text);
  ExpectSameAsSerial(dir.Path(), "joined.nff");
}

// The first error in file order, with its line, as the serial load gives it.
TEST(NffParallel, ErrorsInLaterRangesAreTheSerialOnes)
{
  readertest::TempDir dir;
  const char* faults[] = {"p 3\n0 0 0\n1 0 0\n0 1 x\n",
                          "p -3\n",
                          "p 3.5\n",
                          "p 2000000000\n0 0 0\n",
                          "s 0 0 0\n@\n",
                          "l 1 2 3 @\n",
                          "\x01\n",
                          "s 1e999 0 0 1\n",
                          "f 1 0 0 0.5 45 0 1 x.png\n",
                          "v\nfrom 0 0\n",
                          "c 0 0 0 1 0 1 0\n"};
  int i = 0;
  for (const char* fault : faults) {
    std::string name = "fault" + std::to_string(i++) + ".nff";
    // Two faults: the first must win.
    dir.Write(name, Mixed(30) + "\n" + fault + Mixed(5) + "\np 3\n0 0 0\n1 0 0\n0 1 x\n");
    ExpectSameAsSerial(dir.Path(), name, true);
  }
  // Cut short in the last polygon.
  dir.Write("cut.nff", Mixed(30) + "\np 3\n0 0 0\n1 0");
  ExpectSameAsSerial(dir.Path(), "cut.nff", true);
}

// Faces joined on threads still count against the load's memory limit:
// the load fails as the serial one does, at a check near its line.
TEST(NffParallel, OverTheLoadLimitFailsToo)
{
  std::string text = nfftest::kViewpoint;
  for (int i = 0; i < 60000; i++) {
    std::string x = std::to_string(i);
    text += "p 3\n" + x + " 0 0\n" + x + " 1 0\n" + x + " 0 1\n";
  }
  readertest::TempDir dir;
  dir.Write("big.nff", text);
  for (const char* threads : {"1", "8"}) {
    std::string out = readertest::Probe(
        "nff", dir.Path(), "big.nff",
        std::string("VELURN_LOAD_LIMIT_MB=1 VELURN_PARALLEL_MIN_BYTES=0 VELURN_THREADS=")
            + threads);
    EXPECT_NE(out.find("the scene takes more than the load limit of 1 MB"), std::string::npos)
        << threads << " threads:\n"
        << out.substr(0, 2000);
  }
}
