// The desktop's recently-used list: our entries added without harm to the
// other programs' ones, malformed lists left alone, the latest shown.
#include "viewer/RecentFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// What another program (a GTK one) wrote: its own bookmark, a comment and
// the characters that must come back as they were.
const char kOthers[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n"
    "  <!-- kept <as> it is -->\n"
    "  <bookmark href=\"file:///home/u/Notes%20%26%20more.txt\" "
    "added=\"2026-05-01T10:00:00.123456Z\""
    " modified=\"2026-05-01T10:00:00.123456Z\" visited=\"2026-05-01T10:00:00.123456Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"text/plain\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"gedit\" exec=\"&apos;gedit %u&apos;\" "
    "modified=\"2026-05-01T10:00:00.123456Z\" count=\"3\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n"
    "</xbel>\n";

// Each test works in a folder of its own, named after the process and the test, so runs side by
// side do not touch each other's lists. The lists are files on disk and the code under test gets
// nothing but their path, so no test reads or changes the real desktop list of whoever runs it.
class RecentFilesTest : public testing::Test {
protected:
  void SetUp() override
  {
    dir = fs::path(testing::TempDir())
          / ("recent-" + std::to_string(getpid()) + "-"
             + testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run that had the same process number would bring its old list
    // into this one.
    fs::remove_all(dir);
    fs::create_directories(dir / "models");
    // The folder "share" is named here but not made: a test that calls Add without Write first
    // also checks that the list's own folder gets created.
    list = (dir / "share" / "recently-used.xbel").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // Makes a real file, because Latest is expected to leave out entries whose file is gone. The
  // contents do not matter to the list.
  std::string Model(const std::string& name)
  {
    std::string path = (dir / "models" / name).string();
    std::ofstream(path) << "model\n";
    return path;
  }
  // Read in binary so that comparisons are byte for byte. A list that does not exist gives an
  // empty string.
  std::string Text() const
  {
    std::ifstream in(list, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Puts a whole list in place of any earlier one. The folder has to be made first, as opening the
  // stream would not create it.
  void Write(const std::string& text) const
  {
    fs::create_directories(fs::path(list).parent_path());
    std::ofstream(list, std::ios::binary) << text;
  }

  fs::path dir;
  std::string list;
};

}  // namespace

TEST_F(RecentFilesTest, AFirstFileMakesAPrivateListThatNamesUsAndTheType)
{
  std::string lamp = Model("my lamp#1.nff");
  RecentFiles recent(list);
  std::string reason;
  // 1800000000 seconds after the epoch is 2027-01-15 08:00:00 UTC, which is the time looked for in
  // the text below.
  ASSERT_TRUE(recent.Add(lamp, "model/x-nff", 1800000000, &reason)) << reason;
  struct stat st;
  ASSERT_EQ(stat(list.c_str(), &st), 0);
  // The mask drops the file type bits; 0600 leaves reading and writing to the owner and nothing to
  // the group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text = Text();
  // The space has to become %20 and the # has to become %23, since a bare # in a URI starts a
  // fragment and would cut the name to "my lamp". The folder part is compared unescaped, so the
  // test folder's own path must hold no such characters.
  EXPECT_NE(text.find("href=\"file://" + (dir / "models").string() + "/my%20lamp%231.nff\""),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("<mime:mime-type type=\"model/x-nff\"/>"), std::string::npos);
  EXPECT_NE(text.find("name=\"Velurn\" exec=\"velurn %u\" modified=\"2027-01-15T08:00:00Z\" "
                      "count=\"1\""),
            std::string::npos)
      << text;
  // The way back: the escaped href has to be decoded to the very path that was added.
  EXPECT_EQ(recent.Latest(10), std::vector<std::string>{lamp});
}

TEST_F(RecentFilesTest, NoFolderIsMadeAboveTheListsOwn)
{
  std::string deep = (dir / "gone" / "share" / "recently-used.xbel").string();
  std::string reason;
  // Two levels are missing here, "gone" and "share". In the first test just "share" was, and that
  // one may be made.
  EXPECT_FALSE(RecentFiles(deep).Add(Model("lamp.nff"), "model/x-nff", 1800000000, &reason));
  EXPECT_NE(reason.find("not written"), std::string::npos) << reason;
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST_F(RecentFilesTest, OtherProgramsEntriesComeBackByteForByte)
{
  Write(kOthers);
  std::string lamp = Model("lamp.nff");
  RecentFiles recent(list);
  ASSERT_TRUE(recent.Add(lamp, "model/x-nff", 1800000000));
  std::string text = Text();
  std::string others(kOthers);
  // Everything up to the root's end tag is untouched; ours comes before it.
  size_t end = others.rfind("</xbel>");
  // The end tag's offset in the old text is also where the new entry has to start, so the two
  // texts must agree on all bytes before it, the comment and the &apos; entities included.
  EXPECT_EQ(text.substr(0, end), others.substr(0, end));
  EXPECT_NE(text.find("lamp.nff", end), std::string::npos);
  // Eight is the length of "</xbel>" and its newline, so nothing may follow the root.
  EXPECT_EQ(text.substr(text.size() - 8), "</xbel>\n");
  // gedit's file is not ours to show.
  EXPECT_EQ(recent.Latest(10), std::vector<std::string>{lamp});
}

TEST_F(RecentFilesTest, AFileAnotherProgramUsedGetsOurEntryBesideItsAndCountsUp)
{
  std::string notes = Model("notes.off");
  std::string others(kOthers);
  std::string href = "file:///home/u/Notes%20%26%20more.txt";
  // Points gedit's bookmark at our own file, so that Add meets a bookmark for that path already in
  // the list. The path needs no escaping, so it can be pasted in as it is.
  others.replace(others.find(href), href.size(), "file://" + notes);
  Write(others);
  RecentFiles recent(list);
  ASSERT_TRUE(recent.Add(notes, "model/x-geomview-off", 1800000000));
  // Sixty seconds after the first use: the time moves from 08:00:00 to 08:01:00 and the count from
  // 1 to 2.
  ASSERT_TRUE(recent.Add(notes, "model/x-geomview-off", 1800000060));
  std::string text = Text();
  EXPECT_NE(text.find("name=\"gedit\" exec=\"&apos;gedit %u&apos;\" "
                      "modified=\"2026-05-01T10:00:00.123456Z\" count=\"3\"/>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("name=\"Velurn\" exec=\"velurn %u\" modified=\"2027-01-15T08:01:00Z\" "
                      "count=\"2\""),
            std::string::npos)
      << text;
  // The application elements have no "visited", so this text can match nothing but the bookmark's
  // own tag.
  EXPECT_NE(text.find("modified=\"2027-01-15T08:01:00Z\" visited=\"2027-01-15T08:01:00Z\">"),
            std::string::npos)
      << "the bookmark itself is marked as used";
  // The space after "<bookmark" keeps "<bookmark:applications>" and its children from being
  // counted as bookmarks.
  size_t first = text.find("<bookmark ");
  EXPECT_EQ(text.find("<bookmark ", first + 1), std::string::npos) << "one bookmark per file";
  EXPECT_EQ(recent.Latest(10), std::vector<std::string>{notes});
}

TEST_F(RecentFilesTest, AMalformedListIsLeftUntouched)
{
  std::string others(kOthers);
  std::string deep = "<xbel>";
  // The tags are balanced, so the depth of 101 elements, the root and 100 inside it, is the sole
  // reason to refuse this list.
  for (int i = 0; i < 100; i++)
    deep += "<a>";
  for (int i = 0; i < 100; i++)
    deep += "</a>";
  deep += "</xbel>";
  // The text is a std::string because the binary case ends in two zero bytes: its length of 10 is
  // given, or the string would stop at the first of them.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"cut short", others.substr(0, others.size() / 2)},
      {"end tags crossed", "<xbel><bookmark href=\"file:///a\"><info></bookmark></info></xbel>"},
      {"another root", "<bookmarks></bookmarks>"},
      {"two roots", "<xbel></xbel><xbel></xbel>"},
      {"unknown entity", "<xbel><bookmark href=\"file:///a&nbsp;b\"/></xbel>"},
      {"unquoted value", "<xbel><bookmark href=file:///a/></xbel>"},
      {"attribute twice", "<xbel><bookmark href=\"file:///a\" href=\"file:///b\"/></xbel>"},
      {"text outside the root", "junk<xbel></xbel>"},
      {"comment never closed", "<xbel><!-- </xbel>"},
      {"nested too deep", deep},
      {"a binary file", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
  };
  std::string lamp = Model("lamp.nff");
  for (const auto& c : cases) {
    Write(c.text);
    RecentFiles recent(list);
    std::string reason;
    // A refusal alone is not enough: the reason has to say that the list was kept, the bytes on
    // disk have to be the same, and Latest has to give nothing rather than a part of what it could
    // read.
    EXPECT_FALSE(recent.Add(lamp, "model/x-nff", 1800000000, &reason)) << c.what;
    EXPECT_NE(reason.find("left as it was"), std::string::npos) << c.what << ": " << reason;
    EXPECT_EQ(Text(), c.text) << c.what;
    EXPECT_TRUE(recent.Latest(10).empty()) << c.what;
  }
}

TEST_F(RecentFilesTest, AListLargerThanTheBoundIsRefusedUnread)
{
  std::string big(kOthers);
  // Spaces before the end tag keep the XML well formed, so the size is all that is wrong:
  // kMostBytes of padding plus the sample itself is over the bound.
  big.insert(big.rfind("</xbel>"), std::string(RecentFiles::kMostBytes, ' '));
  Write(big);
  RecentFiles recent(list);
  std::string reason;
  EXPECT_FALSE(recent.Add(Model("lamp.nff"), "model/x-nff", 1800000000, &reason));
  EXPECT_NE(reason.find("larger than"), std::string::npos) << reason;
  EXPECT_EQ(fs::file_size(list), big.size());
}

TEST_F(RecentFilesTest, LatestGivesTheTenLastUsedThatStillExist)
{
  RecentFiles recent(list);
  std::vector<std::string> models;
  // Each model is used ten seconds after the one before, from m0 at 1800000000 to m12 at
  // 1800000120.
  for (int i = 0; i < 13; i++) {
    models.push_back(Model("m" + std::to_string(i) + ".nff"));
    ASSERT_TRUE(recent.Add(models.back(), "model/x-nff", 1800000000 + i * 10));
  }
  // Used again: first again. Gone: left out.
  ASSERT_TRUE(recent.Add(models[0], "model/x-nff", 1800001000));
  fs::remove(models[12]);
  fs::remove(models[5]);
  fs::create_directory(models[11] + ".d");
  // Thirteen models less the two removed leave eleven, and the limit of ten drops the oldest, m1.
  std::vector<std::string> expected = {models[0], models[11], models[10], models[9], models[8],
                                       models[7], models[6],  models[4],  models[3], models[2]};
  EXPECT_EQ(recent.Latest(10), expected);
  // The limit counts files that still exist: m12 was used after m11, but being gone it takes up no
  // place.
  EXPECT_EQ(recent.Latest(2), (std::vector<std::string>{models[0], models[11]}));
}

TEST(RecentFilesPath, FollowsXdgDataHomeElseTheHome)
{
  // The environment belongs to the whole test process, so the values are kept to be put back at
  // the end. A variable that is not set is kept as an empty string.
  std::string savedData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/data/u", 1);
  EXPECT_EQ(RecentFiles::DefaultPath(), "/data/u/recently-used.xbel");
  // A relative XDG_DATA_HOME must be ignored, which leaves the folder under HOME.
  setenv("XDG_DATA_HOME", "relative/not/used", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(RecentFiles::DefaultPath(), "/home/u/.local/share/recently-used.xbel");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  // With neither variable there is no place for a list, and the path is empty.
  EXPECT_EQ(RecentFiles::DefaultPath(), "");
  setenv("HOME", savedHome.c_str(), 1);
  // Unset above, so it needs setting again just when it had a value.
  if (!savedData.empty())
    setenv("XDG_DATA_HOME", savedData.c_str(), 1);
}
