/*
 * Tests which of several readers of one name counts when they lie in different folders: the one in
 * the folder added first. Folders are known by their index in the order of adding, and found by
 * their directory's node. Which readers are listed at the moment is asked through a Listed
 * function passed with each question, which ListedAs makes from a set of folder and name pairs.
 */
#include "viewer/ReaderFolders.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stands for no folder: Of gives it for an unknown node, HiddenBy when nothing hides the reader.
const size_t kNone = ReaderFolders::kNone;

// The user's folder, the program's, and a third after them.
class ReaderFoldersTest : public testing::Test {
protected:
  void SetUp() override
  {
    // The three nodes share a device or a node number with one another, so a lookup that compared
    // only one of the two would find the wrong folder.
    folders.Add("/home/u/.local/share/velurn/add-ons", node_ref(1, 10));
    folders.Add("/usr/lib/velurn/add-ons", node_ref(1, 20));
    folders.Add("/opt/velurn/add-ons", node_ref(2, 10));
  }

  ReaderFolders::Listed ListedAs(std::set<std::pair<size_t, std::string>> readers)
  {
    // The set is captured by copy, so the function stays usable after the argument is gone.
    return [readers](size_t folder, const std::string& name) {
      return readers.count({folder, name}) > 0;
    };
  }

  ReaderFolders folders;
};

}  // namespace

TEST_F(ReaderFoldersTest, KnowsItsFoldersByTheirDirectoriesNodes)
{
  EXPECT_EQ(folders.Count(), 3u);
  EXPECT_EQ(folders.Of(node_ref(1, 10)), 0u);
  EXPECT_EQ(folders.Of(node_ref(2, 10)), 2u);
  EXPECT_EQ(folders.Of(node_ref(2, 20)), kNone);
  EXPECT_STREQ(folders.Path(1), "/usr/lib/velurn/add-ons");
  EXPECT_STREQ(folders.Path(kNone), "");
  folders.Clear();
  EXPECT_EQ(folders.Of(node_ref(1, 10)), kNone);
}

TEST_F(ReaderFoldersTest, AReaderIsHiddenByOneOfTheSameNameInAnEarlierFolderOnly)
{
  struct {
    // clang-format off
    std::set<std::pair<size_t, std::string>> listed;
    // The folder the reader turns up in. Only folders before it can hide the reader, so one listed
    // in its own folder does not; with two earlier ones, as in the fourth case, the first folder
    // is given.
    size_t arriving;
    const char* name;
    size_t hiddenBy;
  } cases[] = {
      {{{0, "nff-reader"}},                   1,     "nff-reader", 0},
      {{{0, "nff-reader"}},                   2,     "nff-reader", 0},
      {{{1, "nff-reader"}},                   2,     "nff-reader", 1},
      {{{0, "nff-reader"}, {1, "nff-reader"}}, 2,    "nff-reader", 0},
      {{{1, "nff-reader"}},                   0,     "nff-reader", kNone},
      {{{0, "nff-reader"}},                   0,     "nff-reader", kNone},
      {{{0, "nff-reader"}},                   1,     "off-reader", kNone},
      {{},                                    1,     "nff-reader", kNone},
      // From no known folder: any listed one hides it.
      {{{2, "nff-reader"}},                   kNone, "nff-reader", 2},
      {{},                                    kNone, "nff-reader", kNone},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(folders.HiddenBy(c.arriving, c.name, ListedAs(c.listed)), c.hiddenBy)
        << c.name << " arriving in " << c.arriving;
  }
}

TEST_F(ReaderFoldersTest, AReaderListedHidesTheOnesOfTheSameNameInLaterFolders)
{
  auto listed = ListedAs({{0, "dxf-reader"}, {1, "nff-reader"}, {2, "nff-reader"}});
  // The answer leaves out the asking folder itself and comes in folder order.
  EXPECT_EQ(folders.HiddenUnder(0, "nff-reader", listed), (std::vector<size_t>{1, 2}));
  EXPECT_EQ(folders.HiddenUnder(1, "nff-reader", listed), (std::vector<size_t>{2}));
  EXPECT_TRUE(folders.HiddenUnder(2, "nff-reader", listed).empty());
  EXPECT_TRUE(folders.HiddenUnder(0, "dxf-reader", listed).empty());
  // A reader from no known folder has no later folders, so it hides nothing.
  EXPECT_TRUE(folders.HiddenUnder(kNone, "nff-reader", listed).empty());
}

TEST_F(ReaderFoldersTest, AReaderGoneIsFollowedByTheFirstFolderBeforeOneThatStillListsIt)
{
  // clang-format off
  struct {
    // What is still listed once the reader has gone. The successors are the folders before the
    // first that lists the name, in order: with folder 2 listing it, a copy in 0 or 1 would come
    // first, and with folder 0 listing it there is none. A reader of another name changes nothing.
    std::set<std::pair<size_t, std::string>> listed;
    std::vector<size_t> successors;
  } cases[] = {
      {{},                    {0, 1, 2}},
      {{{1, "nff-reader"}},   {0}},
      {{{2, "nff-reader"}},   {0, 1}},
      {{{0, "nff-reader"}},   {}},
      {{{0, "off-reader"}},   {0, 1, 2}},
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(folders.Successors("nff-reader", ListedAs(c.listed)), c.successors);
}
