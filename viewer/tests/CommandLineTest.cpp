#include "velurn/Readers.h"

#include <gtest/gtest.h>

#include <png.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  double seconds = 0;
};

fs::path velurn()
{
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return fs::path(std::string(path, size_t(length > 0 ? length : 0))).parent_path() / "Velurn";
}

std::string sample(const char* path)
{
  return std::string(VELURN_SOURCE_DIR) + "/samples/" + path;
}

std::string read_file(const std::string& path)
{
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
      text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// Sanitizer builds: what the libraries under the viewer do on their own is
// not the viewer's to answer for.
void add_suppressions(const char* variable, const char* file)
{
  const char* options = std::getenv(variable);
  std::string value = options != nullptr ? std::string(options) + ":" : std::string();
  value += std::string("suppressions=") + VELURN_SOURCE_DIR + "/viewer/tests/" + file;
  value += ":print_suppressions=0";
  setenv(variable, value.c_str(), 1);
}

// What a run may change in the viewer's setting: an address space limit in
// bytes (as `ulimit -v`), the user it runs as, its working directory,
// variables of its environment; and a signal it gets after a while.
struct Setting {
  rlim_t addressSpace = 0;
  uid_t user = 0;
  std::string cwd;
  std::vector<std::pair<const char*, const char*>> environment;
  int signal = 0;
  int64_t signalAfter = 0;  // microseconds
};

int64_t now()
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// A run under way: the viewer's process, its outputs in files of its own.
struct Started {
  pid_t child = -1;
  std::string dir;
  int64_t start = 0;
};

// Starts the viewer; `unset` names variables taken out of its environment.
Started start(const std::vector<std::string>& args, const std::vector<const char*>& unset = {},
              const Setting& setting = {})
{
  static int runs = 0;
  Started run;
  run.dir = fs::temp_directory_path()
            / ("velurn-cli-" + std::to_string(getpid()) + "-" + std::to_string(runs++));
  fs::create_directories(run.dir);
  run.start = now();
  run.child = fork();
  if (run.child == 0) {
    std::freopen((run.dir + "/out").c_str(), "w", stdout);
    std::freopen((run.dir + "/err").c_str(), "w", stderr);
    for (const char* name : unset)
      unsetenv(name);
    for (const auto& [name, value] : setting.environment)
      setenv(name, value, 1);
    if (setting.addressSpace > 0) {
      struct rlimit limit = {setting.addressSpace, setting.addressSpace};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (!setting.cwd.empty() && chdir(setting.cwd.c_str()) != 0)
      _exit(126);
    if (setting.user != 0 && (setgid(setting.user) != 0 || setuid(setting.user) != 0))
      _exit(126);
    add_suppressions("LSAN_OPTIONS", "lsan.supp");
    add_suppressions("TSAN_OPTIONS", "tsan.supp");
    std::vector<char*> argv;
    std::string program = velurn();
    argv.push_back(program.data());
    for (const std::string& arg : args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return run;
}

// Waits for its end; a signal that ended it is 128 + its number.
Outcome finish(const Started& run)
{
  Outcome result;
  int status = 0;
  waitpid(run.child, &status, 0);
  result.seconds = double(now() - run.start) / 1e6;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = read_file(run.dir + "/out");
  result.err = read_file(run.dir + "/err");
  fs::remove_all(run.dir);
  return result;
}

Outcome run(const std::vector<std::string>& args, const std::vector<const char*>& unset = {},
            const Setting& setting = {})
{
  Started started = start(args, unset, setting);
  if (setting.signal != 0) {
    usleep(useconds_t(setting.signalAfter));
    kill(started.child, setting.signal);
  }
  return finish(started);
}

size_t lines(const std::string& text)
{
  size_t count = 0;
  for (char c : text)
    count += c == '\n';
  return count;
}

struct Png {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  uint32_t At(int x, int y) const
  {
    const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
};

Png read_png(const std::string& path)
{
  Png png;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return png;
  image.format = PNG_FORMAT_RGBA;
  png.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr))
    return Png();
  png.width = int(image.width);
  png.height = int(image.height);
  return png;
}

class CommandLine : public testing::Test {
protected:
  void SetUp() override
  {
    dir = fs::temp_directory_path() / ("velurn-snap-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

}  // namespace

TEST_F(CommandLine, VersionHelpAndWrongArguments)
{
  Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Velurn 0.4\n");
  Outcome help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(
      help.out.rfind(
          "Usage: Velurn [--merge] [--snapshot FILE.png] [--verbose] [--size WIDTHxHEIGHT]", 0),
      0u);
  for (const char* option : {"--size WxH", "--view-only", "--lighting", "--no-lighting", "--smooth",
                             "--background R,G,B", "--camera file", "--time-limit", "--watch"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"--frobnicate"},
                                             {"--snapshot"},
                                             {"--snapshot", dir + "/x.png"},
                                             {"--size"},
                                             {"--size", "640"},
                                             {"--size", "640x"},
                                             {"--size", "0x480"},
                                             {"--size", "640x480x2"},
                                             {"--size=99999x10"},
                                             {"--background"},
                                             {"--background", "1,2"},
                                             {"--background=256,0,0"},
                                             {"--camera", "side"},
                                             {"--time-limit"},
                                             {"--time-limit", "-1"},
                                             {"--time-limit", "soon"},
                                             {"--time-limit", "5s"},
                                             {"--time-limit=nan"},
                                             {"--time-limit=1e9"}}) {
    Outcome refused = run(wrong);
    EXPECT_EQ(refused.status, 2) << wrong[0];
    EXPECT_EQ(refused.err.rfind("Velurn: ", 0), 0u) << refused.err;
  }
}

TEST_F(CommandLine, WithoutADisplayItSaysSoInOneLine)
{
  Outcome noDisplay = run({sample("nff/lamp.nff")},
                          {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "VELURN_DISPLAY"});
  EXPECT_EQ(noDisplay.status, 3);
  EXPECT_EQ(lines(noDisplay.err), 1u) << noDisplay.err;
  EXPECT_NE(noDisplay.err.find("--snapshot"), std::string::npos) << noDisplay.err;
}

TEST_F(CommandLine, SnapshotDrawsTheFirstFileAfterEveryFileIsLoaded)
{
  std::string png = dir + "/out.png";
  // The main sample of every declared reader, after the first file.
  std::vector<std::string> args = {"--snapshot", png, sample("nff/lamp.nff")};
  for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders())
    if (reader.samples.front() != sample("nff/lamp.nff"))
      args.emplace_back(reader.samples.front());
  Outcome snap = run(args);
  ASSERT_EQ(snap.status, 0) << snap.err;
  // Nothing printed on success: no routine lines, and no file refused or
  // failed (each would have its line).
  EXPECT_EQ(snap.out, "");
  Png image = read_png(png);
  ASSERT_EQ(image.width, 410) << "the window's bounds are (0, 0, 409, 347)";
  ASSERT_EQ(image.height, 348);
  // The first file's background at the 3-D view's corner, and its model.
  uint32_t background = image.At(92, 2);
  // lamp.nff's "b 0.15 0.2 0.3".
  EXPECT_NEAR(int(background >> 16), 38, 1) << std::hex << background;
  EXPECT_NEAR(int((background >> 8) & 0xff), 51, 1) << std::hex << background;
  EXPECT_NEAR(int(background & 0xff), 77, 1) << std::hex << background;
  int others = 0;
  for (int y = 0; y < 240; y++) {
    for (int x = 90; x < 410; x++)
      others += image.At(x, y) != background;
  }
  EXPECT_GT(others, 500);
}

TEST_F(CommandLine, SnapshotFailsInOneLineWhenNothingLoadsOrTheFileCannotBeWritten)
{
  Outcome nothing = run({"--snapshot", dir + "/a.png", sample("3ds/make_samples.py")});
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(lines(nothing.err), 1u) << nothing.err;
  EXPECT_FALSE(fs::exists(dir + "/a.png"));

  Outcome missing = run({"--snapshot", dir + "/b.png", dir + "/no-such-model.nff"});
  EXPECT_EQ(missing.status, 1);

  Outcome unwritable = run({"--snapshot", dir + "/no/such/dir/c.png", sample("nff/lamp.nff")});
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(lines(unwritable.err), 1u) << unwritable.err;
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

TEST_F(CommandLine, MergeOpensTheFirstFileAndMergesTheOthersIntoIt)
{
  Outcome merged = run({"--merge", "--verbose", "--snapshot", dir + "/m.png",
                        sample("nff/lamp.nff"), sample("off/cube.off"), sample("dxf/house.dxf")});
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_NE(merged.out.find("- lamp.nff\n"), std::string::npos) << merged.out;
  EXPECT_EQ(merged.out.find("- cube.off\n"), std::string::npos) << merged.out;
  EXPECT_EQ(merged.out.find("- house.dxf\n"), std::string::npos) << merged.out;
}

// Every thread reserved an 8 MB stack and a 64 MB malloc arena: the viewer
// could not start its loopers under this limit.
TEST_F(CommandLine, StartsAndDrawsUnderAnAddressSpaceLimit)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "sanitizers reserve terabytes of shadow memory";
#endif
  std::string png = dir + "/limited.png";
  Setting limited;
  limited.addressSpace = rlim_t(2000000) * 1024;
  Outcome snap = run({"--snapshot", png, sample("nff/lamp.nff")}, {}, limited);
  EXPECT_EQ(snap.status, 0) << snap.err;
  EXPECT_EQ(read_png(png).width, 410);
}

// Each name the viewer cannot read gets one line saying why; names are
// printed with their control characters escaped, so a file name cannot
// drive the terminal.
TEST_F(CommandLine, EveryFileThatCannotBeReadSaysWhyInOneLine)
{
  fs::permissions(dir, fs::perms::all);
  fs::copy_file(sample("nff/lamp.nff"), dir + "/secret.nff");
  fs::permissions(dir + "/secret.nff", fs::perms::none);
  fs::create_directory(dir + "/folder.nff");
  ASSERT_EQ(mkfifo((dir + "/pipe.nff").c_str(), 0666), 0);
  fs::create_symlink("loop2.nff", dir + "/loop.nff");
  fs::create_symlink("loop.nff", dir + "/loop2.nff");
  std::string escape = "\x1b]0;owned\x07";
  fs::copy_file(sample("nff/lamp.nff"), dir + "/" + escape + "lamp.nff");
  std::ofstream(dir + "/" + escape + "note.txt") << "not a model\n";
  // Root reads every file: the unreadable one is tried as nobody.
  Setting nobody;
  nobody.user = geteuid() == 0 ? 65534 : 0;
  Outcome result = run(
      {"--snapshot", dir + "/out.png", dir + "/" + escape + "lamp.nff", dir + "/secret.nff",
       dir + "/folder.nff", dir + "/pipe.nff", dir + "/loop.nff", dir + "/" + escape + "lamp.nff",
       dir + "/" + escape + "note.txt", dir + "/" + escape + "gone.nff"},
      {}, nobody);
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* line :
       {"Cannot open 'secret.nff': permission denied\n",
        "Cannot open 'folder.nff': is a directory\n",
        "Cannot open 'pipe.nff': not a regular file\n",
        "Cannot open 'loop.nff': too many symbolic links\n",
        "\\x1b]0;owned\\x07lamp.nff is already loading\n",
        "No handler found for '\\x1b]0;owned\\x07note.txt' / '\\x1b]0;owned\\x07note.txt'\n"})
    EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
  EXPECT_NE(result.err.find("/\\x1b]0;owned\\x07gone.nff: no such file\n"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos) << result.out;
  EXPECT_EQ(result.err.find('\x1b'), std::string::npos) << result.err;
}

// A relative name under a working directory longer than the path buffer.
TEST_F(CommandLine, AWorkingDirectoryTooLongIsNotAMissingFile)
{
  std::string deep = dir;
  while (deep.size() < 1100)
    deep += "/" + std::string(200, 'd');
  fs::create_directories(deep);
  fs::copy_file(sample("nff/lamp.nff"), deep + "/lamp.nff");
  Setting inDeep;
  inDeep.cwd = deep;
  Outcome result = run({"--snapshot", dir + "/out.png", "lamp.nff"}, {}, inDeep);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("Velurn: lamp.nff: name too long\n"), std::string::npos) << result.err;
}

// Loaders are known by the file's device and inode: a second name of the
// same file (a hard link) is the same file.
TEST_F(CommandLine, AHardLinkOfAFileBeingLoadedIsAlreadyLoading)
{
  fs::copy_file(sample("nff/lamp.nff"), dir + "/a.nff");
  fs::create_hard_link(dir + "/a.nff", dir + "/b.nff");
  Outcome result = run({"-v", "--snapshot", dir + "/out.png", dir + "/a.nff", dir + "/b.nff"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(result.out.find("a.nff is already loading\n") != std::string::npos
              || result.out.find("b.nff is already loading\n") != std::string::npos)
      << result.out;
  // One world of the two names.
  EXPECT_EQ(int(result.out.find("- a.nff\n") != std::string::npos)
                + int(result.out.find("- b.nff\n") != std::string::npos),
            1)
      << result.out;
}

// The snapshot never replaces a model or a file that is no PNG image unless
// forced, and never opens what is no regular file (a FIFO blocked it).
TEST_F(CommandLine, SnapshotRefusesToWriteOverAModelOrWhatIsNoPicture)
{
  std::string model = dir + "/a.nff";
  fs::copy_file(sample("nff/lamp.nff"), model);
  std::string text = dir + "/notes.txt";
  std::ofstream(text) << "keep me\n";
  ASSERT_EQ(mkfifo((dir + "/pipe.png").c_str(), 0600), 0);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--snapshot", model, model}, "one of the model files"},
      {{"--snapshot", model, sample("nff/lamp.nff")}, "which is not a PNG image"},
      {{"--snapshot", text, sample("nff/lamp.nff")}, "which is not a PNG image"},
      {{"--force", "--snapshot", dir + "/pipe.png", sample("nff/lamp.nff")}, "not a regular file"},
  };
  for (const Case& c : cases) {
    Outcome refused = run(c.args);
    EXPECT_EQ(refused.status, 1) << c.args[1];
    EXPECT_EQ(lines(refused.err), 1u) << refused.err;
    EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
  }
  EXPECT_EQ(read_file(model), read_file(sample("nff/lamp.nff")));
  EXPECT_EQ(read_file(text), "keep me\n");

  Outcome forced = run({"--snapshot", text, "--force", sample("nff/lamp.nff")});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(read_png(text).width, 410);
  Outcome again = run({"--snapshot", text, sample("nff/lamp.nff")});
  EXPECT_EQ(again.status, 0) << "a PNG is replaced: " << again.err;
}

// A picture that cannot be written (here: no new file may be made in its
// directory; a full disk is the same path) keeps the old one whole and says
// why. Written in place, the old picture was replaced or cut short.
TEST_F(CommandLine, ASnapshotThatCannotBeWrittenKeepsTheOldPicture)
{
  std::string png = dir + "/out.png";
  ASSERT_EQ(run({"--snapshot", png, sample("nff/lamp.nff")}).status, 0);
  std::string old = read_file(png);
  fs::permissions(png, fs::perms(0666));
  fs::permissions(dir, fs::perms(0555));
  Setting nobody;
  nobody.user = geteuid() == 0 ? 65534 : 0;
  Outcome failed = run({"--snapshot", png, sample("3ds/scene.3ds")}, {}, nobody);
  fs::permissions(dir, fs::perms(0755));
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(lines(failed.err), 1u) << failed.err;
  EXPECT_NE(failed.err.find("cannot write the snapshot " + png + ": permission denied"),
            std::string::npos)
      << failed.err;
  EXPECT_EQ(read_file(png), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A full disk, where a small file system can be mounted (as root): the real
// cause is told, the old picture and nothing else stays.
TEST_F(CommandLine, ASnapshotOnAFullDiskSaysSoAndKeepsTheOldPicture)
{
  std::string tiny = dir + "/tiny";
  fs::create_directory(tiny);
  if (mount("tmpfs", tiny.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no file system of our own here";
  std::string png = tiny + "/out.png";
  Outcome first = run({"--snapshot", png, sample("nff/lamp.nff")});
  std::string old = read_file(png);
  // What is left is smaller than any picture.
  std::ofstream(tiny + "/filler") << std::string(size_t(fs::space(tiny).available), 'f');
  Outcome full = run({"--snapshot", png, sample("3ds/scene.3ds")});
  std::string kept = read_file(png);
  size_t entries = size_t(std::distance(fs::directory_iterator(tiny), fs::directory_iterator()));
  umount(tiny.c_str());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "Velurn: cannot write the snapshot " + png + ": no space left on device\n");
  EXPECT_EQ(kept, old);
  EXPECT_EQ(entries, 2u);
}

// The first picture of every declared sample: the model whole, with the
// view's background on all four edges, and something of it drawn. A plain
// background tells the model from it exactly.
TEST_F(CommandLine, EverySampleShowsWholeInItsSnapshot)
{
  std::vector<std::string> files;
  for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders())
    files.insert(files.end(), reader.samples.begin(), reader.samples.end());
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    std::string png = dir + "/view.png";
    Outcome snap = run({"--view-only", "--background", "1,2,3", "--snapshot", png, file});
    ASSERT_EQ(snap.status, 0) << file << ": " << snap.err;
    Png image = read_png(png);
    ASSERT_EQ(image.width, 320) << file;
    ASSERT_EQ(image.height, 240) << file;
    uint32_t background = image.At(0, 0);
    EXPECT_EQ(background, 0x010203u) << file;
    int edge = 0;
    for (int x = 0; x < 320; x++)
      edge += (image.At(x, 0) != background) + (image.At(x, 239) != background);
    for (int y = 0; y < 240; y++)
      edge += (image.At(0, y) != background) + (image.At(319, y) != background);
    EXPECT_EQ(edge, 0) << file << ": the model reaches the edge of the view";
    int model = 0;
    for (int y = 0; y < 240; y++) {
      for (int x = 0; x < 320; x++)
        model += image.At(x, y) != background;
    }
    EXPECT_GT(model, 200) << file << ": hardly anything drawn";
  }
}

// The options for thumbnails: the view's own size and pixels; lighting and
// smooth shading change the picture of a lit model.
TEST_F(CommandLine, SizeAndViewOnlyWriteTheViewAtThatSize)
{
  std::string png = dir + "/big.png";
  Outcome snap =
      run({"--size", "640x480", "--view-only", "--snapshot", png, sample("lwob/crate.lwo")});
  ASSERT_EQ(snap.status, 0) << snap.err;
  Png image = read_png(png);
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_NE(image.At(320, 240), image.At(0, 0)) << "the model is in the middle";

  std::string small = dir + "/small.png";
  ASSERT_EQ(
      run({"--size", "100x80", "--view-only", "--snapshot", small, sample("nff/lamp.nff")}).status,
      0);
  EXPECT_EQ(read_png(small).width, 100) << "smaller than the built view: the window is the view";
  EXPECT_EQ(read_png(small).height, 80);

  // A desktop's scale does not make a snapshot larger than asked.
  std::string scaled = dir + "/scaled.png";
  Setting hidpi;
  hidpi.environment = {{"VELURN_SCALE", "2"}, {"GDK_SCALE", "2"}};
  ASSERT_EQ(run({"--size", "100x80", "--view-only", "--snapshot", scaled, sample("nff/lamp.nff")},
                {}, hidpi)
                .status,
            0);
  EXPECT_EQ(read_png(scaled).width, 100);
  EXPECT_EQ(read_png(scaled).height, 80);

  std::string window = dir + "/window.png";
  ASSERT_EQ(run({"--size=640x480", "--snapshot", window, sample("lwob/crate.lwo")}).status, 0);
  Png whole = read_png(window);
  EXPECT_EQ(whole.width, 410 + 320);
  EXPECT_EQ(whole.height, 348 + 240);

  std::string lit = dir + "/lit.png";
  ASSERT_EQ(
      run({"--lighting", "--smooth", "--view-only", "--snapshot", lit, sample("off/cube.off")})
          .status,
      0);
  std::string flat = dir + "/flat.png";
  ASSERT_EQ(run({"--view-only", "--snapshot", flat, sample("off/cube.off")}).status, 0);
  EXPECT_NE(read_png(lit).rgba, read_png(flat).rgba);
  // Lit is the default; unlit is one option away.
  std::string litFlat = dir + "/lit-flat.png";
  ASSERT_EQ(
      run({"--lighting", "--view-only", "--snapshot", litFlat, sample("off/cube.off")}).status, 0);
  EXPECT_EQ(read_png(litFlat).rgba, read_png(flat).rgba);
  std::string unlit = dir + "/unlit.png";
  ASSERT_EQ(
      run({"--no-lighting", "--view-only", "--snapshot", unlit, sample("off/cube.off")}).status, 0);
  EXPECT_NE(read_png(unlit).rgba, read_png(flat).rgba);
}

// A desktop entry's %U passes file:// URIs, encoded.
TEST_F(CommandLine, LocalFileUrisAreOpenedAsTheirPaths)
{
  std::string model = dir + "/my lamp%.nff";
  fs::copy_file(sample("nff/lamp.nff"), model);
  std::string uri = "file://" + dir + "/my%20lamp%25.nff";
  Outcome snap = run({"--snapshot", dir + "/out.png", uri});
  ASSERT_EQ(snap.status, 0) << snap.err;
  EXPECT_EQ(snap.out.find("Cannot open"), std::string::npos) << snap.out;
  Outcome remote = run({"--snapshot", dir + "/out.png", "file://elsewhere" + model});
  EXPECT_EQ(remote.status, 1);
  EXPECT_NE(remote.err.find("no such file"), std::string::npos) << remote.err;
}

namespace {

std::string viewer_program()
{
  return velurn().string();
}

}  // namespace

// SIGTERM and SIGINT end the viewer as Quit does: the readers are let go of
// (each says so) and the exit status is 0.
TEST_F(CommandLine, TermAndInterruptEndTheViewerAsQuitDoes)
{
  for (int sig : {SIGTERM, SIGINT}) {
    std::string out = dir + "/out";
    fs::remove(out);
    pid_t child = fork();
    if (child == 0) {
      std::freopen(out.c_str(), "w", stdout);
      std::freopen((dir + "/err").c_str(), "w", stderr);
      setenv("VELURN_DISPLAY", "headless", 1);
      add_suppressions("LSAN_OPTIONS", "lsan.supp");
      add_suppressions("TSAN_OPTIONS", "tsan.supp");
      std::string program = viewer_program();
      std::string model = sample("nff/lamp.nff");
      execl(program.c_str(), program.c_str(), model.c_str(), nullptr);
      _exit(127);
    }
    // Once the readers are listed, the viewer is at work.
    for (int i = 0; i < 2000 && read_file(out).find("nff-reader\n") == std::string::npos; i++)
      usleep(10000);
    ASSERT_NE(read_file(out).find("nff-reader\n"), std::string::npos) << read_file(dir + "/err");
    kill(child, sig);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status) << " killed it after " << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0) << read_file(dir + "/err");
    EXPECT_NE(read_file(out).find("\n- "), std::string::npos) << read_file(out);
  }
}

namespace {

// A binary STL of n x n squares of two facets each: a large model, made
// quickly.
void write_grid_stl(const std::string& path, int n)
{
  std::ofstream out(path, std::ios::binary);
  out << std::string(80, ' ');
  uint32_t facets = uint32_t(2 * n * n);
  out.write(reinterpret_cast<const char*>(&facets), 4);
  auto facet = [&](float x0, float y0, float x1, float y1, float x2, float y2) {
    float record[12] = {0, 0, 1, x0, y0, 0, x1, y1, 0, x2, y2, 0};
    out.write(reinterpret_cast<const char*>(record), sizeof(record));
    out.write("\0\0", 2);
  };
  for (int i = 0; i < n; i++) {
    for (int j = 0; j < n; j++) {
      facet(float(i), float(j), float(i + 1), float(j), float(i + 1), float(j + 1));
      facet(float(i), float(j), float(i + 1), float(j + 1), float(i), float(j + 1));
    }
  }
}

// The hidden temporary files a picture is written to beside its name.
int temporaries(const std::string& dir, const std::string& png)
{
  std::string prefix = "." + fs::path(png).filename().string() + ".";
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    count += entry.path().filename().string().rfind(prefix, 0) == 0;
  return count;
}

bool near(uint32_t a, uint32_t b)
{
  for (int shift : {0, 8, 16}) {
    if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 1)
      return false;
  }
  return true;
}

// lamp.nff's "b 0.15 0.2 0.3".
const uint32_t kLampBackground = 0x26334d;

}  // namespace

// The limit covers the whole run: past it the loads stop, nothing is
// written (no picture, no temporary file) and one line says why.
TEST_F(CommandLine, ASnapshotOverItsTimeLimitRefusesInOneLine)
{
  std::string model = dir + "/grid.stl";
  write_grid_stl(model, 600);
  std::string png = dir + "/late.png";
  Outcome late = run({"--time-limit", "0.1", "--snapshot", png, model});
  EXPECT_EQ(late.status, 1);
  EXPECT_EQ(lines(late.err), 1u) << late.err;
  EXPECT_NE(late.err.find("took more than 0.1 s (--time-limit)"), std::string::npos) << late.err;
  EXPECT_FALSE(fs::exists(png));
  EXPECT_EQ(temporaries(dir, png), 0);
  EXPECT_LT(late.seconds, 5.0) << "the time limit, then a grace of 3 s at most";

  Outcome inTime = run({"--time-limit=120", "--snapshot", png, model});
  EXPECT_EQ(inTime.status, 0) << inTime.err;
  EXPECT_EQ(read_png(png).width, 410);
}

// A file manager caches what it gets: no OpenGL, or a model with no face,
// line or dot, is a refusal in one line, and nothing is written.
TEST_F(CommandLine, NoPictureWithoutOpenGLOrOfAModelWithNothingToDraw)
{
  std::string png = dir + "/honest.png";
  struct Case {
    const char* variable;
    const char* value;
  };
  for (const Case& c : {Case{"__EGL_VENDOR_LIBRARY_FILENAMES", "/dev/null"},
                        Case{"LIBGL_DRIVERS_PATH", "/nonexistent"}}) {
    Setting broken;
    broken.environment = {{c.variable, c.value}};
    Outcome refused = run({"--snapshot", png, sample("nff/lamp.nff")}, {}, broken);
    EXPECT_EQ(refused.status, 1) << c.variable;
    EXPECT_EQ(lines(refused.err), 1u) << c.variable << ": " << refused.err;
    EXPECT_NE(refused.err.find("cannot draw off-screen"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(png)) << c.variable;
  }
  std::string empty = dir + "/empty.nff";
  std::ofstream(empty) << "b 0.1 0.2 0.3\nl 1 1 1\n";
  Outcome nothing = run({"--snapshot", png, empty});
  EXPECT_EQ(nothing.status, 1);
  EXPECT_EQ(lines(nothing.err), 1u) << nothing.err;
  EXPECT_NE(nothing.err.find("empty.nff holds nothing to draw"), std::string::npos) << nothing.err;
  EXPECT_FALSE(fs::exists(png));
}

// SIGTERM or SIGINT at any moment of a snapshot ends it as the signal does,
// and leaves no temporary file beside the picture; a picture written before
// it came is whole. The last moment is the one the temporary file is seen.
TEST_F(CommandLine, ASignalAtAnyMomentLeavesNoTemporaryFile)
{
  std::string model = dir + "/grid.stl";
  write_grid_stl(model, 300);
  std::string png = dir + "/killed.png";
  std::vector<std::string> args = {"--time-limit", "0",          "--size", "3000x3000",
                                   "--view-only",  "--snapshot", png,      model};
  int moments = 0;
  for (int64_t after : {0, 20000, 80000, 200000, 400000, 700000, 1100000, -1}) {
    int signal = moments++ % 2 == 0 ? SIGTERM : SIGINT;
    fs::remove(png);
    Started started = start(args);
    if (after >= 0) {
      usleep(useconds_t(after));
    } else {
      int64_t give_up = now() + 60000000;
      while (temporaries(dir, png) == 0 && now() < give_up)
        usleep(200);
      EXPECT_EQ(temporaries(dir, png), 1) << "the picture's temporary file never showed";
    }
    kill(started.child, signal);
    Outcome ended = finish(started);
    SCOPED_TRACE(testing::Message() << "signal " << signal << " after " << after << " us");
    EXPECT_EQ(temporaries(dir, png), 0);
    if (ended.status != 0) {
      EXPECT_EQ(ended.status, 128 + signal) << ended.err;
    }
    if (ended.status == 0 || fs::exists(png)) {
      EXPECT_EQ(read_png(png).width, 3000);
    }
  }
}

// Several snapshots at a large size at once, each with its own window and
// render thread: every picture is of the size asked, the view's background
// at its corners. Pictures were taken before the size applied.
TEST_F(CommandLine, ParallelSnapshotsAtALargeSizeAreEachOfTheSizeAsked)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  const int runs = 6;
  const int side = 1024;
#else
  const int runs = 12;
  const int side = 2048;
#endif
  std::string size = std::to_string(side) + "x" + std::to_string(side);
  std::vector<Started> started;
  for (int i = 0; i < runs; i++) {
    std::string png = dir + "/p" + std::to_string(i) + ".png";
    started.push_back(start({"--time-limit", "0", "--size", size, "--view-only", "--snapshot", png,
                             sample("nff/lamp.nff")}));
  }
  for (int i = 0; i < runs; i++) {
    Outcome done = finish(started[size_t(i)]);
    ASSERT_EQ(done.status, 0) << done.err;
    Png image = read_png(dir + "/p" + std::to_string(i) + ".png");
    ASSERT_EQ(image.width, side) << i;
    ASSERT_EQ(image.height, side) << i;
    for (auto [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}})
      EXPECT_PRED2(near, image.At(x, y), kLampBackground) << i << " at " << x << ", " << y;
  }
}
