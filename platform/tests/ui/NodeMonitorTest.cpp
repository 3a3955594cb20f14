/*
 * Makes real changes in temporary directories and checks the node monitor messages that follow.
 * The fixture gives each of its tests two fresh directories, `dir` watched and `outside` not, and
 * a running Collector that queues what arrives. A test changes files, takes the queue with Wait
 * and compares opcode, name and node fields. Because Wait empties the queue, messages caused by a
 * test's own preparation must be taken out before the change under test.
 */
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/app/NodeMonitor.h"
#include "platform/storage/Directory.h"
#include "platform/storage/Entry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Passes node monitor messages from the looper's thread to the test's. The queue has its own mutex
// instead of relying on the looper's lock, so a test blocked in Wait does not hold up delivery.
class Collector : public BLooper {
public:
  Collector() : BLooper("collector") {}

  void MessageReceived(BMessage* message) override
  {
    if (message->what != B_NODE_MONITOR)
      return;
    std::lock_guard<std::mutex> guard(fMutex);
    fMessages.push_back(*message);
    fArrived.notify_all();
  }

  // The messages that arrived within the time, once `count` have.
  std::vector<BMessage> Wait(size_t count, int milliseconds = 3000)
  {
    std::unique_lock<std::mutex> guard(fMutex);
    // Returns as soon as `count` messages are there; on a timeout the caller gets whatever came,
    // perhaps nothing. Asking for one more than expected, as Wait(2, 300) does for a single move,
    // therefore listens the full 300 ms for a surplus message.
    fArrived.wait_for(guard, std::chrono::milliseconds(milliseconds),
                      [&] { return fMessages.size() >= count; });
    std::vector<BMessage> messages;
    // Leaves the queue empty, so the next Wait sees only later messages.
    messages.swap(fMessages);
    return messages;
  }

private:
  std::mutex fMutex;
  std::condition_variable fArrived;
  std::vector<BMessage> fMessages;
};

std::string temp_dir()
{
  const char* root = std::getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp. mkdtemp writes the final name over the X's, so it
  // needs the string's own writable buffer.
  std::string pattern = std::string(root != nullptr && root[0] ? root : "/tmp") + "/nodemon-XXXXXX";
  return mkdtemp(pattern.data());
}

ino_t inode(const std::string& path)
{
  struct stat st;
  // lstat looks at a link itself, not at what it points to. A path that cannot be examined gives
  // 0.
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
}

void write_file(const std::string& path, const char* text)
{
  FILE* file = std::fopen(path.c_str(), "w");
  // A failed ASSERT returns from this helper only, which is why it must return void; the calling
  // test carries on.
  ASSERT_NE(file, nullptr);
  std::fputs(text, file);
  std::fclose(file);
}

class NodeMonitorTest : public testing::Test {
protected:
  void SetUp() override
  {
    dir = temp_dir();
    outside = temp_dir();
    collector = new Collector;
    collector->Run();
    Watch(dir);
  }
  void TearDown() override
  {
    // Comes before Quit, because stop_watching refuses a messenger whose looper has gone. Both
    // come before the directories are removed, so the cleanup is not reported.
    stop_watching(BMessenger(collector));
    if (collector->Lock())
      collector->Quit();
    std::system(("rm -rf '" + dir + "' '" + outside + "'").c_str());
  }
  void Watch(const std::string& path)
  {
    node_ref node;
    // Opening the directory by path matters: a node_ref assembled from bare device and inode
    // numbers can be refused by watch_node.
    BDirectory directory(path.c_str());
    ASSERT_EQ(directory.GetNodeRef(&node), B_OK);
    ASSERT_EQ(watch_node(&node, B_WATCH_DIRECTORY, BMessenger(collector)), B_OK);
  }

  std::string dir;
  std::string outside;
  Collector* collector = nullptr;
};

int32 opcode(const BMessage& m)
{
  return m.GetInt32("opcode", -1);
}

int64 field64(const BMessage& m, const char* name)
{
  // Marks a missing field. It differs from -1, which a move message really carries for a directory
  // that is not watched.
  int64 value = -2;
  m.FindInt64(name, &value);
  return value;
}

std::string name_of(const BMessage& m)
{
  const char* name = "";
  m.FindString("name", &name);
  return name;
}

}  // namespace

TEST_F(NodeMonitorTest, AFileBeingWrittenIsAnnouncedOnceClosed)
{
  std::string path = dir + "/reader.so";
  int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "half", 4), 4);
  // Creating the file and writing to it must stay silent for 150 ms while the descriptor is open;
  // the close further down brings the one message.
  EXPECT_TRUE(collector->Wait(1, 150).empty()) << "announced while still being written";
  ASSERT_EQ(write(fd, "rest", 4), 4);
  close(fd);
  std::vector<BMessage> messages = collector->Wait(1);
  ASSERT_EQ(messages.size(), 1u);
  const BMessage& created = messages[0];
  EXPECT_EQ(opcode(created), B_ENTRY_CREATED);
  EXPECT_EQ(name_of(created), "reader.so");
  EXPECT_EQ(field64(created, "directory"), int64(inode(dir)));
  EXPECT_EQ(field64(created, "node"), int64(inode(path)));
  struct stat st;
  stat(dir.c_str(), &st);
  EXPECT_EQ(created.GetInt32("device", -1), int32(st.st_dev));
}

TEST_F(NodeMonitorTest, RemovalCarriesTheNodeOfTheEntryThatWent)
{
  std::string path = dir + "/old.so";
  write_file(path, "x");
  ASSERT_EQ(collector->Wait(1).size(), 1u);
  // Read before the unlink, since the path no longer leads to the inode afterwards.
  ino_t node = inode(path);
  unlink(path.c_str());
  std::vector<BMessage> messages = collector->Wait(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(opcode(messages[0]), B_ENTRY_REMOVED);
  EXPECT_EQ(field64(messages[0], "node"), int64(node));
  EXPECT_EQ(field64(messages[0], "directory"), int64(inode(dir)));
}

TEST_F(NodeMonitorTest, MovesAreOneMessageEach)
{
  struct Case {
    const char* what;
    std::string from;
    std::string to;
    int64 fromDirectory;
    int64 toDirectory;
    const char* name;
  };
  // Written in the unwatched directory, so there is no creation message to take out first.
  write_file(outside + "/a.so", "a");
  int64 watched = int64(inode(dir));
  // The order is fixed, as each case starts from the file the previous one left: outside/a.so,
  // dir/a.so, dir/b.so, then outside/b.so. A side that is not watched is expected as -1.
  Case cases[] = {
      {"move in", outside + "/a.so", dir + "/a.so", -1, watched, "a.so"},
      {"rename inside", dir + "/a.so", dir + "/b.so", watched, watched, "b.so"},
      {"move out", dir + "/b.so", outside + "/b.so", watched, -1, "b.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(rename(c.from.c_str(), c.to.c_str()), 0);
    // A move reported as a removal plus a creation would give two messages and fail the size
    // check.
    std::vector<BMessage> messages = collector->Wait(2, 300);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(opcode(messages[0]), B_ENTRY_MOVED);
    EXPECT_EQ(field64(messages[0], "from directory"), c.fromDirectory);
    EXPECT_EQ(field64(messages[0], "to directory"), c.toDirectory);
    EXPECT_EQ(name_of(messages[0]), c.name);
  }
}

TEST_F(NodeMonitorTest, AMoveBetweenWatchedDirectoriesNamesBoth)
{
  // With both sides watched, neither directory field may be -1, and the two watches must still
  // yield a single message.
  Watch(outside);
  write_file(dir + "/c.so", "c");
  ASSERT_EQ(collector->Wait(1).size(), 1u);
  ASSERT_EQ(rename((dir + "/c.so").c_str(), (outside + "/c.so").c_str()), 0);
  std::vector<BMessage> messages = collector->Wait(2, 300);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(field64(messages[0], "from directory"), int64(inode(dir)));
  EXPECT_EQ(field64(messages[0], "to directory"), int64(inode(outside)));
}

TEST_F(NodeMonitorTest, LinksAreAnnouncedAtOnceAndStoppingEndsMessages)
{
  // The target need not exist. A symbolic link is never open for writing, so there is no close to
  // wait for.
  ASSERT_EQ(symlink("/nowhere", (dir + "/link.so").c_str()), 0);
  std::vector<BMessage> messages = collector->Wait(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(opcode(messages[0]), B_ENTRY_CREATED);
  EXPECT_EQ(stop_watching(BMessenger(collector)), B_OK);
  write_file(dir + "/after.so", "x");
  EXPECT_TRUE(collector->Wait(1, 150).empty());
}

TEST_F(NodeMonitorTest, AWatcherThatQuitIsDroppedQuietly)
{
  BLooper* gone = new BLooper("gone");
  gone->Run();
  node_ref node;
  BDirectory(dir.c_str()).GetNodeRef(&node);
  // Kept past the looper's Quit, to show at the end that stopping a dead target gives B_BAD_VALUE.
  BMessenger target(gone);
  ASSERT_EQ(watch_node(&node, B_WATCH_DIRECTORY, target), B_OK);
  ASSERT_TRUE(gone->Lock());
  gone->Quit();
  write_file(dir + "/first.so", "x");
  write_file(dir + "/second.so", "x");
  // The live watcher still hears of both.
  EXPECT_EQ(collector->Wait(2).size(), 2u);
  EXPECT_EQ(stop_watching(target), B_BAD_VALUE);
}

TEST_F(NodeMonitorTest, ADirectoryTheProgramNamedIsWatchedWhereverItIs)
{
  // Two levels below the temporary directory: deeper than the search looks.
  std::string nested = dir + "/nested";
  std::string deep = nested + "/deeper";
  ASSERT_EQ(mkdir(nested.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  // Takes out what making `nested` in the watched directory caused; the result is not checked.
  collector->Wait(1, 100);
  struct stat st;
  ASSERT_EQ(stat(deep.c_str(), &st), 0);
  // Built from numbers alone and refused. This has to come before the BDirectory below opens the
  // path, because after that the very same numbers are accepted.
  node_ref unnamed(st.st_dev, st.st_ino);
  EXPECT_EQ(watch_node(&unnamed, B_WATCH_DIRECTORY, BMessenger(collector)), B_ENTRY_NOT_FOUND);

  node_ref node;
  ASSERT_EQ(BDirectory(deep.c_str()).GetNodeRef(&node), B_OK);
  EXPECT_EQ(node, unnamed);
  ASSERT_EQ(watch_node(&node, B_WATCH_DIRECTORY, BMessenger(collector)), B_OK);
  write_file(deep + "/found.so", "x");
  std::vector<BMessage> messages = collector->Wait(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(field64(messages[0], "directory"), int64(node.node));
  // The message names the entry by its directory's node; the ref opens.
  entry_ref ref(dev_t(messages[0].GetInt32("device", -1)), ino_t(field64(messages[0], "directory")),
                name_of(messages[0]).c_str());
  EXPECT_TRUE(BEntry(&ref).IsFile());
}

TEST(NodeMonitor, RejectsWhatItCannotWatch)
{
  BLooper* looper = new BLooper("idle");
  looper->Run();
  node_ref nowhere(1, 1);
  EXPECT_EQ(watch_node(&nowhere, B_WATCH_DIRECTORY, BMessenger(looper)), B_ENTRY_NOT_FOUND);
  node_ref tmp;
  BDirectory("/tmp").GetNodeRef(&tmp);
  // B_WATCH_STAT is unsupported alone, though it is accepted together with B_WATCH_DIRECTORY.
  EXPECT_EQ(watch_node(&tmp, B_WATCH_STAT, BMessenger(looper)), B_UNSUPPORTED);
  EXPECT_EQ(watch_node(&tmp, B_WATCH_DIRECTORY, BMessenger()), B_BAD_VALUE);
  ASSERT_TRUE(looper->Lock());
  looper->Quit();
}

// A second collector asks for the writes too; the first one, which did not,
// hears nothing of them.
TEST_F(NodeMonitorTest, WritesToAFileThatWasThereComeToThoseWatchingStats)
{
  std::string path = dir + "/model.nff";
  write_file(path, "first");
  // Taken before `stats` begins to watch, so the creation reaches neither queue later on.
  ASSERT_EQ(collector->Wait(1).size(), 1u);
  Collector* stats = new Collector;
  stats->Run();
  node_ref node;
  BDirectory directory(dir.c_str());
  ASSERT_EQ(directory.GetNodeRef(&node), B_OK);
  ASSERT_EQ(watch_node(&node, B_WATCH_DIRECTORY | B_WATCH_STAT, BMessenger(stats)), B_OK);

  // Without O_CREAT this opens the existing file, so closing it reports B_STAT_CHANGED and not a
  // creation.
  int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "half", 4), 4);
  EXPECT_TRUE(stats->Wait(1, 150).empty()) << "told while the file is still open";
  close(fd);
  std::vector<BMessage> messages = stats->Wait(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(opcode(messages[0]), B_STAT_CHANGED);
  EXPECT_EQ(name_of(messages[0]), "model.nff");
  EXPECT_EQ(field64(messages[0], "directory"), int64(inode(dir)));
  EXPECT_EQ(field64(messages[0], "node"), int64(inode(path)));
  EXPECT_TRUE(collector->Wait(1, 150).empty());

  // A new file is still announced as made, once, to both.
  write_file(dir + "/new.nff", "x");
  std::vector<BMessage> made = stats->Wait(1);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(opcode(made[0]), B_ENTRY_CREATED);
  EXPECT_EQ(collector->Wait(1).size(), 1u);
  // The fixture's teardown knows only `collector`, so this second looper must be stopped and quit
  // here, in that order.
  stop_watching(BMessenger(stats));
  if (stats->Lock())
    stats->Quit();
}
