#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ProbeRun {
  int status;
  std::string out;
};

// Runs the probe from dir with args; captures standard output.
ProbeRun RunProbe(const std::vector<std::string>& args, const fs::path& dir)
{
  int pipeFds[2];
  if (pipe(pipeFds) != 0)
    return {-1, ""};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    if (chdir(dir.c_str()) != 0)
      _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("addon-probe"));
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(PROBE_PATH, argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
    out.append(buffer, size_t(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string Addon(const std::string& variant)
{
  return std::string(TEST_ADDON_DIR) + "/" + variant;
}

const char kIdentity[] =
    "add-on name: Test Velurn add-on\n"
    "add-on info: Velurn test format add-on v1.1 <velurn-readers@velurn.dev>\n"
    "add-on version: 0.9.5\n";

class ProbeTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("probe-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    Write("good.vt", "velurn_test 1 2 3 hello\n");
    Write("other.vt", "something else\n");
    Write("broken.vt", "velurn_test 1 fail\n");
    Write("chunk.vt", "velurn_test chunk\n");
  }
  void TearDown() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::string& text)
  {
    std::ofstream(dir / name) << text;
  }

  fs::path dir;
};

TEST_F(ProbeTest, WithoutArgumentsPrintsUsage)
{
  const char usage[] = "Usage: addon-probe [-s] <Velurn add-on> <files>\n";
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"-s"}}) {
    ProbeRun run = RunProbe(args, dir);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, usage);
  }
}

TEST_F(ProbeTest, EachMissingSymbolHasItsMessage)
{
  struct Case {
    const char* variant;
    const char* symbol;
  };
  // clang-format off
  const Case cases[] = {
    {"test-reader-no-name", "handlerName"},
    {"test-reader-name-is-text", "handlerName"},
    {"test-reader-no-info", "handlerInfo"},
    {"test-reader-no-version", "handlerVersion"},
    {"test-reader-no-parser", "instantiate_parser"},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (bool screen : {false, true}) {
      std::vector<std::string> args;
      if (screen)
        args.push_back("-s");
      args.push_back(Addon(c.variant));
      ProbeRun run = RunProbe(args, dir);
      EXPECT_EQ(run.status, 255) << c.variant;
      EXPECT_EQ(run.out, Addon(c.variant) + " is not an Velurn add-on, '" + c.symbol + "' missing\n");
    }
  }
}

TEST_F(ProbeTest, WhatIsNoAddonCannotBeLoaded)
{
  for (std::string argument : {"good.vt", ".", "no-such-addon", "/no/such/addon"}) {
    ProbeRun run = RunProbe({argument}, dir);
    EXPECT_EQ(run.status, 255) << argument;
    EXPECT_EQ(run.out, "Can't load add-on '" + argument + "'\n");
  }
}

TEST_F(ProbeTest, NoParserIsRefused)
{
  ProbeRun run = RunProbe({Addon("test-reader-null-parser"), "good.vt"}, dir);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, std::string(kIdentity) + "Can't create a parser with add-on '"
                         + Addon("test-reader-null-parser") + "'\n");
}

TEST_F(ProbeTest, NoFilesPrintsIdentityAndZeroCount)
{
  ProbeRun run = RunProbe({Addon("test-reader")}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kIdentity) + "__ 0 entries parsed, 0 errors\n");
}

TEST_F(ProbeTest, CountsRefusedAndFailedFiles)
{
  ProbeRun run = RunProbe({Addon("test-reader"), "good.vt", "other.vt", "broken.vt"}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kIdentity)
                         + "__ processing good.vt\n"
                           "  __ done\n"
                           "__ processing other.vt\n"
                           "  ***__ Can't set input: error code 5\n"
                           "__ processing broken.vt\n"
                           "  ***__ parse error: 10\n"
                           "__ 3 entries parsed, 2 errors\n");
}

TEST_F(ProbeTest, ReaderExceptionsCrossIntoTheFramework)
{
  ProbeRun run = RunProbe({Addon("test-reader"), "chunk.vt"}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kIdentity)
                         + "__ processing chunk.vt\n"
                           "  ***__ parse error: 25\n"
                           "__ 1 entries parsed, 1 errors\n");
}

TEST_F(ProbeTest, ScreenModeInterleavesTheTrace)
{
  ProbeRun run = RunProbe({"-s", Addon("test-reader"), "good.vt", "missing.vt", "-s"}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kIdentity)
                         + "__ processing good.vt\n"
                           "sum 6\n"
                           "  words 1\n"
                           "  __ done\n"
                           "__ processing missing.vt\n"
                           "  ***__ Can't set input: error code 2\n"
                           "__ processing -s\n"
                           "  ***__ Can't set input: error code 2\n"
                           "__ 3 entries parsed, 2 errors\n");
}

TEST_F(ProbeTest, RelativeAddonPathIsTakenFromTheCurrentDirectory)
{
  fs::copy_file(Addon("test-reader"), dir / "reader");
  ProbeRun run = RunProbe({"reader"}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kIdentity) + "__ 0 entries parsed, 0 errors\n");
}

TEST_F(ProbeTest, RelativePathLongerThanTheBufferIsRefused)
{
  fs::path deep = dir;
  while (deep.string().size() < 250)
    deep /= "a-rather-long-folder-name";
  fs::create_directories(deep);
  fs::copy_file(Addon("test-reader"), deep / "reader");
  ProbeRun run = RunProbe({"reader"}, deep);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "Can't load add-on 'reader': its path is longer than 255 bytes\n");
}

}  // namespace
