// Replays the fuzzing's regression inputs and seeds through every declared
// reader, as the viewer drives them. Each file under fuzz/regressions/<fmt>/ and
// fuzz/seeds/<fmt>/ must load without a
// crash or a sanitizer report and give no scene with an index past its lists;
// a failed parse must hand over no scene and leave one line on the error output.
// The snapshot's inputs (fuzz/regressions/snapshot/, fuzz/seeds/snapshot/, gzip
// files unpacked first) go the whole road of a snapshot, the drawing included.

#include "fuzz/HostRun.h"
#include "velurn/Readers.h"
#if VELURN_FUZZ_SNAPSHOT
#include "fuzz/SnapshotPath.h"
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_all(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayTest : public testing::TestWithParam<velurn::DeclaredReader> {};

std::vector<fs::path> inputs_of(const std::string& fmt)
{
  std::vector<fs::path> inputs;
  for (const char* set : {"regressions", "seeds"}) {
    fs::path dir = fs::path(VELURN_FUZZ_DIR) / set / fmt;
    if (!fs::is_directory(dir))
      continue;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file())
        inputs.push_back(entry.path());
  }
  return inputs;
}

TEST_P(ReplayTest, InputsLoadCleanly)
{
  const std::string format(GetParam().format);
  std::vector<fs::path> inputs = inputs_of(format);
  ASSERT_FALSE(inputs.empty()) << "no seeds in fuzz/seeds/" << format;
  fuzzhost::HostRun host(VELURN_ADDON_DIR, format, GetParam().fuzzFiles);
  for (const fs::path& path : inputs) {
    std::vector<uint8_t> bytes = read_all(path);
    fuzzhost::Outcome outcome = host.Run(bytes.data(), bytes.size());
    SCOPED_TRACE(path.string());
    EXPECT_EQ(outcome.fault, "");
    EXPECT_TRUE(outcome.repeatable);
    if (outcome.setInput != 0 || outcome.parse == 0)
      continue;
    EXPECT_FALSE(outcome.scene);
    ASSERT_FALSE(outcome.errors.empty());
    EXPECT_EQ(outcome.errors.find('\n') + 1, outcome.errors.size()) << outcome.errors;
    EXPECT_TRUE(fuzzhost::Printable(outcome.errors.substr(0, outcome.errors.size() - 1)))
        << outcome.errors;
  }
}

#if VELURN_FUZZ_SNAPSHOT
// The large inputs are kept as gzip files: unpacked by gzip itself.
std::vector<uint8_t> unpacked(const fs::path& path)
{
  if (path.extension() != ".gz")
    return read_all(path);
  std::string command = "gzip -dc '" + path.string() + "'";
  std::vector<uint8_t> bytes;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char block[65536];
    size_t n;
    while ((n = std::fread(block, 1, sizeof(block), pipe)) > 0)
      bytes.insert(bytes.end(), block, block + n);
    pclose(pipe);
  }
  return bytes;
}

TEST(SnapshotReplay, InputsGoTheWholeWayCleanly)
{
  std::vector<fs::path> inputs = inputs_of("snapshot");
  ASSERT_FALSE(inputs.empty()) << "no seeds in fuzz/seeds/snapshot";
  fuzzhost::SnapshotPath path(VELURN_ADDON_DIR);
  for (const fs::path& input : inputs) {
    if (input.extension() == ".py")
      continue;
    std::vector<uint8_t> bytes = unpacked(input);
    SCOPED_TRACE(input.string());
    ASSERT_FALSE(bytes.empty());
    fuzzhost::PathOutcome outcome = path.Run(bytes.data(), bytes.size());
    EXPECT_EQ(outcome.fault, "") << outcome.reader;
    if (outcome.reader.empty() || outcome.parse == 0)
      continue;
    EXPECT_FALSE(outcome.scene);
    EXPECT_EQ(outcome.errors.find('\n') + 1, outcome.errors.size()) << outcome.errors;
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(Readers, ReplayTest, testing::ValuesIn(velurn::DeclaredReaders()),
                         [](const testing::TestParamInfo<velurn::DeclaredReader>& info) {
                           return "r" + std::string(info.param.format);
                         });

}  // namespace
