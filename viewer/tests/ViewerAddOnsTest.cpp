/*
 * Changes the add-on folders under a running viewer and checks that its list of readers follows.
 * Each step changes a file, waits for the line the viewer prints about it and then looks at the
 * names listed; the wait has to come first, as the viewer learns of the change on its own time.
 * Some tests also drop a model, to show that a reader is used and not just listed. Both the
 * program's folder and the user's take part, and the user's wins where names are the same.
 */
#include "ViewerTesting.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class AddOnsTest : public ViewerTest {
protected:
  // Asks for the names anew at each call, so it is right only after the change's printed line has
  // been waited for.
  bool Listed(const char* name)
  {
    std::vector<std::string> names = AddOnNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  // A real copy, not a link: removing it removes the add-on's own node.
  void CopyIn(const char* name)
  {
    // The target has to be read before the link is removed. The name must be that of a link, or
    // read_symlink throws.
    fs::path target = fs::read_symlink(fs::path(addOnsDir) / name);
    fs::remove(fs::path(addOnsDir) / name);
    fs::copy_file(target, fs::path(addOnsDir) / name);
  }
};

}  // namespace

TEST_F(AddOnsTest, ReadersCopiedInOrRemovedAreFollowed)
{
  fs::path reader = fs::read_symlink(fs::path(addOnsDir) / "nff-reader");
  // Taken away before Launch, so the viewer starts without this reader and has to pick it up
  // later.
  fs::remove(fs::path(addOnsDir) / "nff-reader");
  Launch();
  EXPECT_FALSE(Listed("nff-reader"));

  fs::copy_file(reader, appDir + "/nff-reader");
  // The copy is finished outside the folder and then renamed into it, so the viewer sees one move
  // of a whole file. A copy straight into the folder is reported as "(creation)" instead, as with
  // nff-copy below.
  fs::rename(appDir + "/nff-reader", addOnsDir + "/nff-reader");
  EXPECT_TRUE(WaitForPrinted("+ nff-reader (moved)\n"));
  EXPECT_TRUE(Listed("nff-reader"));
  Drop({Sample("nff/lamp.nff")});
  EXPECT_TRUE(WaitForLoaded(1));

  std::ofstream(addOnsDir + "/notes.txt") << "not an add-on\n";
  EXPECT_TRUE(WaitForPrinted("+ error on creation of notes.txt\n"));
  EXPECT_FALSE(Listed("notes.txt"));

  // An interrupted copy: loading it faulted inside dlopen.
  {
    std::ifstream in(reader, std::ios::binary);
    // The first half of the bytes: the start looks like a real add-on, the rest is missing.
    std::string half(size_t(fs::file_size(reader) / 2), '\0');
    in.read(half.data(), std::streamsize(half.size()));
    std::ofstream(appDir + "/nff-half", std::ios::binary) << half;
  }
  fs::rename(appDir + "/nff-half", addOnsDir + "/nff-half");
  EXPECT_TRUE(WaitForPrinted("+ error moving item nff-half\n"));
  EXPECT_FALSE(Listed("nff-half"));

  fs::copy_file(reader, addOnsDir + "/nff-copy");
  EXPECT_TRUE(WaitForPrinted("+ nff-copy (creation)\n"));
  EXPECT_TRUE(Listed("nff-copy"));

  fs::remove(addOnsDir + "/nff-copy");
  EXPECT_TRUE(WaitForPrinted("- nff-copy (removed)\n"));
  EXPECT_FALSE(Listed("nff-copy"));

  fs::rename(addOnsDir + "/nff-reader", appDir + "/nff-reader");
  EXPECT_TRUE(WaitForPrinted("- nff-reader (moved)\n"));
  EXPECT_FALSE(Listed("nff-reader"));
}

TEST_F(AddOnsTest, AReaderRemovedWhileItsParserRunsStaysLoadedUntilTheEnd)
{
  CopyIn("slow-reader");
  Launch();
  std::string a = SlowFile("a.slow");
  Drop({a});
  // The parser has to be at work before its add-on is removed, or the test would show nothing
  // about a reader in use.
  ASSERT_TRUE(WaitFor([&] { return CountLoaders() == 1; }));
  fs::remove(addOnsDir + "/slow-reader");
  ASSERT_TRUE(WaitForPrinted("- slow-reader (removed)\n"));
  EXPECT_FALSE(Listed("slow-reader"));
  // Lets the held parser finish. It still runs code from the removed add-on, so that must have
  // stayed loaded.
  Release(a);
  EXPECT_TRUE(WaitForLoaded(1));
  // No reader takes the format any more.
  std::string b = SlowFile("b.slow");
  Drop({b});
  EXPECT_TRUE(WaitForPrinted("No handler found for 'b.slow' / 'b.slow'\n"));
}

TEST_F(AddOnsTest, TheUserFolderIsFollowedAndHidesTheProgramsReadersOfTheSameName)
{
  // Resolved at the start, since the link in the program's folder is removed further down while
  // the file is still needed for copies.
  fs::path reader = fs::read_symlink(fs::path(addOnsDir) / "nff-reader");
  std::string user = UserAddOnsDir();
  fs::create_directories(user);
  fs::copy_file(reader, user + "/nff-reader");
  Launch();
  EXPECT_TRUE(WaitForPrinted("+ " + user + "/nff-reader\n"));
  EXPECT_TRUE(WaitForPrinted("+ " + addOnsDir + "/nff-reader hidden by the one in " + user + "\n"));
  std::vector<std::string> names = AddOnNames();
  // The name is in both folders but must be listed once.
  EXPECT_EQ(std::count(names.begin(), names.end(), "nff-reader"), 1);
  Drop({Sample("nff/lamp.nff")});
  EXPECT_TRUE(WaitForLoaded(1));

  fs::remove(user + "/nff-reader");
  // Removing the user's reader gives two lines: its own removal, then the program's reader coming
  // back into use.
  EXPECT_TRUE(WaitForPrinted("- nff-reader (removed)\n"));
  EXPECT_TRUE(WaitForPrinted("+ " + addOnsDir + "/nff-reader (no longer hidden)\n"));
  EXPECT_TRUE(Listed("nff-reader"));

  fs::copy_file(reader, user + "/nff-mine");
  EXPECT_TRUE(WaitForPrinted("+ nff-mine (creation)\n"));
  EXPECT_TRUE(Listed("nff-mine"));

  // The same clash the other way round: the program's reader is already listed when the user's
  // arrives, and has to give way.
  fs::copy_file(reader, user + "/nff-reader");
  EXPECT_TRUE(WaitForPrinted("+ nff-reader (creation)\n"));
  EXPECT_TRUE(WaitForPrinted("- nff-reader (hidden by the one in " + user + ")\n"));
  names = AddOnNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "nff-reader"), 1);

  // A reader arriving in the program's folder under a name the user's folder
  // lists stays out.
  fs::remove(addOnsDir + "/nff-reader");
  // The removed reader was hidden and so not in the list, which is why this line is expected
  // instead of "(removed)".
  EXPECT_TRUE(WaitForPrinted("- error on item removal\n"));
  fs::copy_file(reader, addOnsDir + "/nff-reader");
  EXPECT_TRUE(WaitForPrinted("+ nff-reader hidden by the one in " + user + "\n"));
  names = AddOnNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "nff-reader"), 1);
}

TEST_F(AddOnsTest, TheUserFolderIsMadeWhenTheViewerStarts)
{
  ASSERT_FALSE(fs::exists(UserAddOnsDir()));
  Launch();
  EXPECT_TRUE(fs::is_directory(UserAddOnsDir()));
  // A reader copied in afterwards shows that the new folder is also being watched.
  fs::copy_file(fs::read_symlink(fs::path(addOnsDir) / "off-reader"),
                UserAddOnsDir() + "/off-mine");
  EXPECT_TRUE(WaitForPrinted("+ off-mine (creation)\n"));
}

// Folders are made inside a home or data folder only: a missing one (a
// service's home, a sandbox's) is left missing, with all above it.
TEST_F(AddOnsTest, NoUserFolderIsMadeWhereTheHomeIsMissing)
{
  // Two missing levels, so that checking for "gone" catches a folder made at either of them.
  std::string missing = appDir + "/gone/deep";
  struct Case {
    const char* xdgDataHome;
    const char* home;
  };
  // The strings in a case just say which variable is to point at the missing path. The first round
  // sets HOME to it with XDG_DATA_HOME unset; the second sets XDG_DATA_HOME to it and HOME to a
  // folder that exists.
  for (const Case& c : {Case{nullptr, "home"}, Case{"data", nullptr}}) {
    if (c.xdgDataHome != nullptr)
      setenv("XDG_DATA_HOME", missing.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    setenv("HOME", c.home != nullptr ? missing.c_str() : appDir.c_str(), 1);
    Launch();
    Drop({Sample("nff/lamp.nff")});
    EXPECT_TRUE(WaitForLoaded(1));
    // Ended within the loop, so that the next round's viewer starts under the other environment.
    Quit();
    EXPECT_FALSE(fs::exists(appDir + "/gone")) << (c.home != nullptr ? "HOME" : "XDG_DATA_HOME");
  }
}
