// Replays the fuzzing's regression inputs and seeds through every declared
// reader, as the viewer drives them. Each file under fuzz/regressions/<fmt>/ and
// fuzz/seeds/<fmt>/ must load without a
// crash or a sanitizer report and give no scene with an index past its lists;
// a failed parse must hand over no scene and leave one line on the error output.

#include "fuzz/HostRun.h"
#include "velurn/Readers.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Readers, ReplayTest, testing::ValuesIn(velurn::DeclaredReaders()),
                         [](const testing::TestParamInfo<velurn::DeclaredReader>& info) {
                           return "r" + std::string(info.param.format);
                         });

}  // namespace
