/*
 * Runs the storage classes against a small real directory tree that is built before, and removed
 * after, each test using the fixture. Entries, refs, paths and directories are checked against one
 * another: a path gives an entry, the entry gives a ref, and the ref must lead back to the same
 * file. The path test needs no files, as it checks text alone. The atomic file tests also compare
 * the number of directory entries before and after a commit, so a leftover temporary file is
 * noticed as well as wrong content.
 */
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Entry.h"
#include "platform/storage/Node.h"
#include "platform/storage/Path.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class Storage : public ::testing::Test {
protected:
  void SetUp() override
  {
    // canonical resolves links in the temporary directory's own path, so that paths given back by
    // the classes can be compared with root as text. The process id keeps test programs that run
    // at the same time apart.
    root = fs::canonical(fs::temp_directory_path()) / ("storage-test-" + std::to_string(getpid()));
    fs::create_directories(root / "sub");
    // The unnamed stream is closed at the end of the statement, so the content is in the file
    // before the test body runs.
    std::ofstream(root / "b.nff") << "b";
    std::ofstream(root / "a.nff") << "abc";
    fs::create_symlink(root / "a.nff", root / "link");
  }
  void TearDown() override { fs::remove_all(root); }
  std::string At(const char* name) const { return (root / name).string(); }

  fs::path root;
};

TEST_F(Storage, EntriesOfFilesDirectoriesAndMissingLeaves)
{
  BEntry file(At("a.nff").c_str());
  ASSERT_EQ(file.InitCheck(), B_OK);
  EXPECT_TRUE(file.Exists());
  EXPECT_TRUE(file.IsFile());
  EXPECT_FALSE(file.IsDirectory());
  off_t size = 0;
  EXPECT_EQ(file.GetSize(&size), B_OK);
  EXPECT_EQ(size, 3);
  char name[B_FILE_NAME_LENGTH];
  EXPECT_EQ(file.GetName(name), B_OK);
  EXPECT_STREQ(name, "a.nff");

  // A missing leaf in an existing directory still makes a valid entry; only the missing parent, as
  // in none/x.dxf below, makes InitCheck fail.
  BEntry missing(At("nothing.dxf").c_str());
  EXPECT_EQ(missing.InitCheck(), B_OK) << "an entry that does not exist yet";
  EXPECT_FALSE(missing.Exists());
  BEntry noDirectory(At("none/x.dxf").c_str());
  EXPECT_NE(noDirectory.InitCheck(), B_OK);
  // 300 characters exceed the 255 bytes that Linux file systems commonly allow for one name.
  EXPECT_EQ(BEntry(std::string(300, 'x').c_str()).InitCheck(), B_NAME_TOO_LONG);

  BEntry directory(At("sub").c_str());
  EXPECT_TRUE(directory.IsDirectory());
  BEntry parent;
  EXPECT_EQ(file.GetParent(&parent), B_OK);
  BPath parentPath;
  parent.GetPath(&parentPath);
  EXPECT_EQ(parentPath, root.c_str());
}

TEST_F(Storage, LinksAreFollowedOnlyWhenAsked)
{
  // With false the entry stands for the link itself, so it is not a file even though it points to
  // one.
  BEntry link(At("link").c_str(), false);
  EXPECT_TRUE(link.IsSymLink());
  EXPECT_FALSE(link.IsFile());
  BEntry target(At("link").c_str(), true);
  EXPECT_TRUE(target.IsFile());
  EXPECT_EQ(target, BEntry(At("a.nff").c_str()));
}

TEST_F(Storage, RefsCopyCompareAndOpen)
{
  entry_ref ref;
  ASSERT_EQ(BEntry(At("a.nff").c_str()).GetRef(&ref), B_OK);
  EXPECT_STREQ(ref.name, "a.nff");
  entry_ref copy(ref);
  EXPECT_EQ(copy, ref);
  entry_ref other;
  get_ref_for_path(At("b.nff").c_str(), &other);
  EXPECT_NE(other, ref);
  // other already holds the name b.nff here, so the assignment has to replace a name and not just
  // fill an empty ref.
  other = ref;
  EXPECT_EQ(other, ref);

  node_ref directoryNode;
  BDirectory(root.c_str()).GetNodeRef(&directoryNode);
  // A ref holds the device and node of the directory that contains the file, plus the leaf name,
  // so these two must match root and not a.nff.
  EXPECT_EQ(ref.device, directoryNode.device);
  EXPECT_EQ(ref.directory, directoryNode.node);

  BPath path(&ref);
  EXPECT_EQ(path, At("a.nff").c_str());
  BEntry back(&ref);
  EXPECT_TRUE(back.IsFile());
}

TEST_F(Storage, RefsWithoutAPathOpenThroughADirectoryTheProgramNamed)
{
  fs::create_directories(root / "unnamed");
  std::ofstream(root / "unnamed" / "u.off") << "u";
  std::ofstream(root / "sub" / "s.off") << "s";
  struct stat st;
  ASSERT_EQ(stat(At("unnamed").c_str(), &st), 0);
  // Only std::filesystem and stat have dealt with this directory, so its device and inode numbers
  // cannot be turned back into a path.
  entry_ref unknown(st.st_dev, st.st_ino, "u.off");
  EXPECT_EQ(BEntry(&unknown).InitCheck(), B_BAD_VALUE);
  EXPECT_EQ(BPath(&unknown).InitCheck(), B_BAD_VALUE);

  node_ref sub;
  // Opening sub by its path is what lets the bare numbers in the ref below be resolved.
  ASSERT_EQ(BDirectory(At("sub").c_str()).GetNodeRef(&sub), B_OK);
  entry_ref bare(sub.device, sub.node, "s.off");
  EXPECT_EQ(bare.directory_path(), nullptr);
  EXPECT_TRUE(BEntry(&bare).IsFile());
  EXPECT_EQ(BPath(&bare), At("sub/s.off").c_str());

  // A directory that moved is no longer found at its old path.
  fs::rename(root / "sub", root / "moved");
  EXPECT_EQ(BEntry(&bare).InitCheck(), B_BAD_VALUE);
}

TEST(Path, NormalisesAsText)
{
  char cwd[1024];
  ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
  struct Case {
    const char* dir;
    const char* leaf;
    std::string expected;
  };
  // Doubled slashes, single dots and a trailing slash drop out. A .. removes the component before
  // it, so /a/b/../c gives /a/c, and it stops at the root. The relative case treats a working
  // directory of / apart, where plain joining would expect //rel.
  const Case cases[] = {
      {"/a//b/./c/", nullptr, "/a/b/c"},
      {"/a/b/../c", nullptr, "/a/c"},
      {"/..", nullptr, "/"},
      {"/a", "b/c", "/a/b/c"},
      {"rel", nullptr, std::string(cwd) == "/" ? "/rel" : std::string(cwd) + "/rel"},
  };
  for (const Case& c : cases) {
    BPath path(c.dir, c.leaf);
    ASSERT_EQ(path.InitCheck(), B_OK) << c.dir;
    EXPECT_STREQ(path.Path(), c.expected.c_str()) << c.dir;
  }
  BPath path("/x/y/model.off");
  EXPECT_STREQ(path.Leaf(), "model.off");
  BPath parent;
  ASSERT_EQ(path.GetParent(&parent), B_OK);
  EXPECT_EQ(parent.Append("cube.geom"), B_OK);
  EXPECT_STREQ(parent.Path(), "/x/y/cube.geom");
  // An absolute leaf is refused; it neither replaces the directory nor extends it.
  EXPECT_EQ(BPath("/a", "/b").InitCheck(), B_BAD_VALUE);
  EXPECT_EQ(BPath().Path(), nullptr);
}

TEST_F(Storage, DirectoryListsEntriesInNameOrder)
{
  BDirectory directory(root.c_str());
  ASSERT_EQ(directory.InitCheck(), B_OK);
  // The four are those made in SetUp, without . and .. among them. Counting must not move the read
  // position, as the loop below expects to start at the first name.
  EXPECT_EQ(directory.CountEntries(), 4);
  std::vector<std::string> names;
  entry_ref ref;
  while (directory.GetNextRef(&ref) == B_OK)
    names.push_back(ref.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.nff", "b.nff", "link", "sub"}));
  // The position stays at the end until Rewind, after which the first entry is a.nff again and
  // therefore a file.
  EXPECT_EQ(directory.GetNextRef(&ref), B_ENTRY_NOT_FOUND);
  EXPECT_EQ(directory.Rewind(), B_OK);
  BEntry entry;
  EXPECT_EQ(directory.GetNextEntry(&entry), B_OK);
  EXPECT_TRUE(entry.IsFile());
  EXPECT_TRUE(directory.Contains("sub"));
  EXPECT_FALSE(directory.Contains("zzz"));
  EXPECT_EQ(BDirectory(At("a.nff").c_str()).InitCheck(), B_NOT_A_DIRECTORY);
  EXPECT_EQ(BDirectory(At("gone").c_str()).InitCheck(), B_ENTRY_NOT_FOUND);
}

}  // namespace

namespace {

std::string Contents(const fs::path& path)
{
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, since the stream then yields no
  // characters.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t CountEntries(const fs::path& dir)
{
  // Hidden files count too, so a temporary file left behind under whatever name raises the number.
  return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST_F(Storage, AnAtomicFileReplacesTheOldOneOnlyWhenWhole)
{
  // 0640 differs from the usual modes of new files (0644 with the common umask, 0600 from
  // mkstemp), so finding it after the commit shows that the old mode was carried over.
  fs::permissions(root / "a.nff", fs::perms(0640));
  size_t entries = CountEntries(root);
  {
    // The scope destroys file before the entries are counted, so anything extra found then is a
    // real leftover.
    AtomicFile file;
    ASSERT_EQ(file.Open(At("a.nff").c_str()), 0);
    std::fputs("new content", file.Stream());
    EXPECT_EQ(Contents(root / "a.nff"), "abc") << "nothing replaced before the commit";
    EXPECT_EQ(file.Commit(), 0);
  }
  EXPECT_EQ(Contents(root / "a.nff"), "new content");
  EXPECT_EQ(fs::status(root / "a.nff").permissions(), fs::perms(0640));
  EXPECT_EQ(CountEntries(root), entries);

  // Through a link, the file it names is replaced and the link stays.
  AtomicFile linked;
  ASSERT_EQ(linked.Open(At("link").c_str()), 0);
  std::fputs("through the link", linked.Stream());
  EXPECT_EQ(linked.Commit(), 0);
  EXPECT_TRUE(fs::is_symlink(root / "link"));
  EXPECT_EQ(Contents(root / "a.nff"), "through the link");
}

// A full disk: the old file stays whole, the temporary file goes, and the
// failure is the device's own.
TEST_F(Storage, AnAtomicFileThatCannotBeWrittenKeepsTheOldOne)
{
  size_t entries = CountEntries(root);
  AtomicFile file;
  ASSERT_EQ(file.Open(At("a.nff").c_str()), 0);
  // Writes to /dev/full fail with ENOSPC. dup2 puts it under the stream in place of the descriptor
  // that Open made, so the stream itself notices nothing until it writes.
  int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  ASSERT_GE(dup2(full, fileno(file.Stream())), 0);
  close(full);
  // This is more than a stdio buffer commonly holds, so writing already fails in here. The result
  // is ignored on purpose: Commit has to report the earlier failure.
  std::fputs(std::string(100000, 'x').c_str(), file.Stream());
  EXPECT_EQ(file.Commit(), ENOSPC);
  EXPECT_EQ(Contents(root / "a.nff"), "abc");
  EXPECT_EQ(CountEntries(root), entries);

  AtomicFile nowhere;
  // A missing directory is reported by Open, as a plain errno value, and not left for Commit to
  // find.
  EXPECT_EQ(nowhere.Open(At("no/such/dir/x.png").c_str()), ENOENT);
}
