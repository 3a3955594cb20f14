/*
 * Runs the built probe as a child process and compares its exit status and its text with what is
 * expected. RunProbe does the forking and capturing, and the fixture gives each test a fresh
 * folder of small input files, which is also the child's current directory. The first tests use
 * add-ons made for testing, so whole outputs can be compared; the last ones also load real
 * readers, to check memory limits, and look only for the lines that matter. Expected texts repeat
 * the probe's messages to the letter, so a change of wording there must be made here too.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The status is the child's exit code, or -1 when it was ended by a signal or no pipe could be
// made, so a crash cannot pass for an ordinary failure.
struct ProbeRun {
  int status;
  std::string out;
  std::string err;
};

// What a run may change in the probe's setting: variables set, an address
// space limit in bytes (as `ulimit -v`).
struct Setting {
  // These are added to the inherited environment and replace variables of the same name. An
  // address space of 0 leaves the inherited limit as it is.
  std::vector<std::pair<std::string, std::string>> variables;
  rlim_t addressSpace = 0;
};

// Runs the probe from dir with args; captures standard output (and the
// error output, through a file).
ProbeRun RunProbe(const std::vector<std::string>& args, const fs::path& dir,
                  const Setting& setting = {})
{
  // Errors go to a file, not a second pipe: reading two pipes one after the other could leave the
  // child blocked on the one that is full.
  fs::path errors = dir / ".probe-err";
  int pipeFds[2];
  if (pipe(pipeFds) != 0)
    return {-1, "", ""};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    close(pipeFds[0]);
    close(pipeFds[1]);
    // Exit codes 126 and 127 mark a child that failed before the probe ran: 126 for its setup, 127
    // for execv. _exit skips the cleanup and buffered output inherited from the test process.
    if (std::freopen(errors.c_str(), "w", stderr) == nullptr || chdir(dir.c_str()) != 0)
      _exit(126);
    for (const auto& [name, value] : setting.variables)
      setenv(name.c_str(), value.c_str(), 1);
    // The limit is set after the fork, so it binds the child alone, and it carries over into the
    // probe through execv.
    if (setting.addressSpace > 0) {
      struct rlimit limit = {setting.addressSpace, setting.addressSpace};
      setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<char*> argv;
    // This becomes argv[0], which the usage line prints; the usage test expects this very name and
    // not the path of the binary.
    argv.push_back(const_cast<char*>("addon-probe"));
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(PROBE_PATH, argv.data());
    _exit(127);
  }
  // The parent's copy of the write end has to go first, or the read loop would never see the end
  // of the output.
  close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  // The pipe is emptied before waitpid, because a child with more output than the pipe holds would
  // wait for a reader and not exit.
  while ((n = read(pipeFds[0], buffer, sizeof(buffer))) > 0)
    out.append(buffer, size_t(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Read only after the child has ended, when its error output is complete.
  std::ifstream in(errors);
  std::string err((std::istreambuf_iterator<char>(in)), {});
  fs::remove(errors);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}

std::string Addon(const std::string& variant)
{
  return std::string(TEST_ADDON_DIR) + "/" + variant;
}

// What print_identity writes for the test add-ons. It comes before the parser is created, so it
// also opens the output of runs that fail at that step.
const char kIdentity[] =
    "add-on name: Test Velurn add-on\n"
    "add-on info: Velurn test format add-on v1.1 <velurn-readers@velurn.dev>\n"
    "add-on version: 0.9.5\n";

class ProbeTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("probe-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // One file per outcome with the test reader: parsed, refused by SetInput, failed in Parse with
    // code 10, and failed in Parse with code 25.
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
  // The probe returns -1 here, and an exit status keeps only the low eight bits, hence 255. A lone
  // "-s" is not enough, as the add-on is then looked for at index 2.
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
    // With "-s" the add-on moves one place on; the message must name it just the same.
    for (bool screen : {false, true}) {
      std::vector<std::string> args;
      if (screen)
        args.push_back("-s");
      args.push_back(Addon(c.variant));
      ProbeRun run = RunProbe(args, dir);
      EXPECT_EQ(run.status, 255) << c.variant;
      EXPECT_EQ(run.out,
                Addon(c.variant) + " is not an Velurn add-on, '" + c.symbol + "' missing\n");
    }
  }
}

TEST_F(ProbeTest, WhatIsNoAddonCannotBeLoaded)
{
  // An add-on cut short (an interrupted copy) faulted inside dlopen.
  std::ifstream in(Addon("test-reader"), std::ios::binary);
  // Half of a real add-on still begins like a valid one, unlike the plain text in good.vt.
  std::string whole((std::istreambuf_iterator<char>(in)), {});
  Write("half-reader", whole.substr(0, whole.size() / 2));
  // A text file, a folder, absent names both relative and absolute, and the cut add-on all give
  // one message, which shows the argument as typed and not the joined path.
  for (std::string argument : {"good.vt", ".", "no-such-addon", "/no/such/addon", "half-reader"}) {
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
  // The refused file stands between two others, so the run also shows that the parser goes on
  // after a refusal. Two errors out of three files still exit with 0.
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
  // The failure must come back as a result of Parse; if it ended the process, the status would be
  // -1 and the count line would be absent.
  ProbeRun run = RunProbe({Addon("test-reader"), "chunk.vt"}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kIdentity)
                         + "__ processing chunk.vt\n"
                           "  ***__ parse error: 25\n"
                           "__ 1 entries parsed, 1 errors\n");
}

TEST_F(ProbeTest, ScreenModeInterleavesTheTrace)
{
  // Only the first "-s" is the switch, the last is a file that does not exist. The trace lines for
  // good.vt (1 + 2 + 3 = 6, and one word) must stand between its own two lines.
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
  // RunProbe changes to dir before starting the probe, so the bare name resolves to this copy.
  fs::copy_file(Addon("test-reader"), dir / "reader");
  ProbeRun run = RunProbe({"reader"}, dir);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kIdentity) + "__ 0 entries parsed, 0 errors\n");
}

TEST_F(ProbeTest, RelativePathLongerThanTheBufferIsRefused)
{
  fs::path deep = dir;
  // Each round adds 26 characters, and the loop ends at 250 or more. Even the shortest result is
  // too long: 250 + 1 + 6 for "reader" is 257, over the 255 that fit. From 256 on, getcwd itself
  // fails, with the same message.
  while (deep.string().size() < 250)
    deep /= "a-rather-long-folder-name";
  fs::create_directories(deep);
  fs::copy_file(Addon("test-reader"), deep / "reader");
  ProbeRun run = RunProbe({"reader"}, deep);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "Can't load add-on 'reader': its path is longer than 255 bytes\n");
}

}  // namespace

namespace {

std::string Reader(const char* format)
{
  return std::string(READER_DIR) + "/" + format + "-reader";
}

// NFF lines of one kind, each a tessellated solid of several KB.
std::string Solids(const char* line, int count)
{
  // The view and the fill colour come once, ahead of the solids, so the file's size grows with
  // count alone.
  std::string text =
      "v\nfrom 0 0 5\nat 0 0 0\nup 0 1 0\nangle 40\nhither 1\nresolution 9 9\n"
      "f 1 0 0 1 1 1 1 1\n";
  for (int i = 0; i < count; i++)
    text += std::string(line) + "\n";
  return text;
}

}  // namespace

// Ten bytes of input become a sphere of some 14 KB: a load stops at its
// budget with one line naming the file and the limit, and the next file
// is read as usual.
TEST_F(ProbeTest, ALoadStopsAtItsMemoryBudget)
{
  // 10000 spheres of some 14 KB need about 140 MB, far over the 16 MB budget set below, while the
  // file itself is only about 100 KB.
  Write("spheres.nff", Solids("s 1 2 3 1", 10000));
  Write("one.nff", Solids("s 1 2 3 1", 1));
  ProbeRun run =
      RunProbe({Reader("nff"), "spheres.nff", "one.nff"}, dir, {{{"VELURN_LOAD_LIMIT_MB", "16"}}});
  EXPECT_EQ(run.status, 0);
  // Searched for, not compared whole, since the identity lines of a real reader are not fixed in
  // this test. Both files are in one string to prove that the second is read right after the
  // failure.
  EXPECT_NE(run.out.find("__ processing spheres.nff\n  ***__ parse error: 3\n"
                         "__ processing one.nff\n  __ done\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  // rfind from position 0 can match only at the start, so this checks that the line begins with
  // the file name.
  EXPECT_EQ(run.err.rfind("spheres.nff:", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("the load limit of 16 MB"), std::string::npos) << run.err;
}

// Memory that runs out before the budget: the file's one error line (the
// error path allocated again and the second throw ended the program).
TEST_F(ProbeTest, RunningOutOfMemoryIsThatFilesError)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "sanitizers reserve terabytes of shadow memory";
#endif
  Write("tori.nff", Solids("t 1 2 3 0 0 1 1 0.2 0.2", 100000));
  Write("one.nff", Solids("s 1 2 3 1", 1));
  // The budget of 100000 MB is out of reach, so the address space of 300 MB (300 << 20 bytes) runs
  // out first and an allocation fails.
  ProbeRun run = RunProbe({Reader("nff"), "tori.nff", "one.nff"}, dir,
                          {{{"VELURN_LOAD_LIMIT_MB", "100000"}}, rlim_t(300) << 20});
  // A program ended by a second throw would report -1 here.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("__ processing tori.nff\n  ***__ parse error: 3\n"
                         "__ processing one.nff\n  __ done\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("tori.nff"), std::string::npos) << run.err;
}

// A file name cannot drive the terminal: its control characters are shown
// escaped, as in the reader's error lines.
TEST_F(ProbeTest, NamesAreShownWithControlCharactersEscaped)
{
  // The name holds the sequence that sets a terminal's title: escape, "]0;", the text and a bell.
  // The "]" and "." that follow the hex escapes are no hex digits, so each escape ends where it
  // should.
  std::string name = "\x1b]0;owned\x07.vt";
  Write(name, "velurn_test 1 2 3 hello\n");
  ProbeRun run = RunProbe({Addon("test-reader"), name}, dir);
  // The doubled backslashes stand for the visible characters \x1b and \x07 in the output, not for
  // the control bytes. The file must still be parsed, so only the display of the name changes.
  EXPECT_NE(run.out.find("__ processing \\x1b]0;owned\\x07.vt\n  __ done\n"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
}
