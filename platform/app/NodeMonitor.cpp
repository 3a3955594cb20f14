/*
 * Watches directories through one inotify descriptor and turns its events into B_NODE_MONITOR
 * messages. watch_node and stop_watching add or remove targets on the caller's thread, while a
 * detached thread sleeps in poll, reads events and sends the messages. Both sides share the table
 * of watches and the list of half-seen moves under one mutex. A new regular file is held back
 * until it is closed after writing, and the two halves of a rename are joined by their cookie into
 * one message.
 */
#include "platform/app/NodeMonitor.h"

#include "platform/app/Message.h"
#include "platform/storage/DirectoryPaths.h"
#include "platform/storage/PathText.h"

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// A move whose other half has not been seen yet waits this long.
const bigtime_t kPairWait = 30000;
// IN_CLOSE_WRITE tells when a new file is complete and when an old one was rewritten. IN_ONLYDIR
// makes adding the watch fail if the path is no longer a directory, and IN_EXCL_UNLINK stops
// events from files that are still open after being unlinked.
const uint32 kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE
                     | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

// One watched directory with those who listen to it. Each target in statTargets is in targets too,
// so removal has to clear both lists.
struct Watch {
  node_ref node;
  std::string path;
  std::vector<BMessenger> targets;
  // Those of the targets that also watch the files' writes.
  std::vector<BMessenger> statTargets;
  // The node of each entry, since a removed entry can no longer be asked.
  std::map<std::string, ino_t> entries;
  // Regular files created but not yet closed after writing.
  std::set<std::string> unfinished;
};

// The first half of a rename, kept until an IN_MOVED_TO with the same cookie arrives. The node is
// saved here because the entry has already left its directory's table.
struct MoveOut {
  uint32 cookie;
  int wd;
  std::string name;
  ino_t node;
  bigtime_t deadline;
};

// Inode numbers repeat across file systems, so the device must match too. stat follows links, so a
// path that links to the directory also passes.
bool same_node(const std::string& path, const node_ref& node)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == node.device
         && st.st_ino == node.node;
}

// "/tmp/app" gives "/tmp", "/app" gives "/", and a bare "app" gives ".".
std::string directory_of(const std::string& path)
{
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Linux cannot open a directory by its inode. A directory the program has
// named is known by path; any other is looked for where a program's
// directories usually are: the working directory, the executable's
// directory, the temporary directory, and the directories directly inside
// them.
std::string find_directory(const node_ref& node)
{
  std::string known = DirectoryPaths::Default().Find(node);
  if (!known.empty())
    return known;
  std::vector<std::string> roots;
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof(buffer)) != nullptr)
    roots.push_back(buffer);
  // readlink writes no terminator, so one byte of the buffer is kept back for it.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (length > 0) {
    buffer[length] = '\0';
    roots.push_back(directory_of(buffer));
  }
  const char* tmp = std::getenv("TMPDIR");
  roots.push_back(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp");
  for (const std::string& root : roots) {
    if (same_node(root, node))
      return root;
  }
  for (const std::string& root : roots) {
    DIR* dir = opendir(root.c_str());
    if (dir == nullptr)
      continue;
    std::string found;
    while (dirent* entry = readdir(dir)) {
      // The inode from readdir is a cheap filter before the stat in same_node. A symbolic link
      // shows its own inode here, so a directory reached through a link is not found this way. The
      // dot test also skips "." and "..".
      if (entry->d_ino != node.node || entry->d_name[0] == '.')
        continue;
      std::string path = join_path(root, entry->d_name);
      if (same_node(path, node)) {
        found = path;
        break;
      }
    }
    closedir(dir);
    if (!found.empty())
      return found;
  }
  return std::string();
}

// Uses lstat, so a link yields its own node, and gives -1 when the entry cannot be read. A file
// with more than one link does not count as regular: a new hard link raises IN_CREATE but need not
// be followed by a close after writing, so waiting for one could hold it back for good.
ino_t node_of(const std::string& path, bool* regular)
{
  struct stat st;
  if (lstat(path.c_str(), &st) != 0)
    return ino_t(-1);
  if (regular != nullptr)
    *regular = S_ISREG(st.st_mode) && st.st_nlink == 1;
  return st.st_ino;
}

// Add, Remove and Run take fMutex; the other methods expect it to be held already and must not
// lock it again, since std::mutex is not recursive.
class Monitor {
public:
  static Monitor& Get()
  {
    // Never destroyed: its thread runs until the process ends.
    static Monitor* monitor = new Monitor;
    return *monitor;
  }

  status_t Add(const node_ref& node, const BMessenger& target, bool stat);
  status_t Remove(const node_ref* node, const BMessenger& target);

private:
  Monitor();
  void Run();
  void Read();
  void Handle(const inotify_event& event);
  void Created(int wd, Watch& watch, const std::string& name);
  void Send(const std::vector<int>& wds, BMessage* message, bool statOnly = false);
  void ExpireMoves(bool all);
  void Drop(int wd);

  std::mutex fMutex;
  int fFd = -1;
  // Keyed by inotify's watch descriptor, which is what an event carries.
  std::map<int, Watch> fWatches;
  // Oldest first, as moves are appended with the same wait; Run relies on the front one having the
  // nearest deadline.
  std::vector<MoveOut> fMoves;
};

Monitor::Monitor()
{
  // Non-blocking, so that Read can empty the queue and return instead of hanging with the mutex
  // held. If this fails, fFd stays negative, no thread starts and Add answers B_UNSUPPORTED.
  fFd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fFd >= 0)
    std::thread([this] { Run(); }).detach();
}

status_t Monitor::Add(const node_ref& node, const BMessenger& target, bool stat)
{
  if (fFd < 0)
    return B_UNSUPPORTED;
  std::lock_guard<std::mutex> guard(fMutex);
  auto add_to = [&target](std::vector<BMessenger>& list) {
    if (std::find(list.begin(), list.end(), target) == list.end())
      list.push_back(target);
  };
  // A directory already watched just gains the target, without duplicates. Asking again with
  // B_WATCH_STAT adds stat messages; asking again without it does not take them away.
  for (auto& [wd, watch] : fWatches) {
    if (watch.node == node) {
      add_to(watch.targets);
      if (stat)
        add_to(watch.statTargets);
      return B_OK;
    }
  }
  std::string path = find_directory(node);
  if (path.empty())
    return B_ENTRY_NOT_FOUND;
  // The watch is set before the directory is listed, so an entry made in between still raises an
  // event. The mutex keeps the thread from handling that event until the table is filled.
  int wd = inotify_add_watch(fFd, path.c_str(), kMask);
  if (wd < 0)
    return status_from_errno(errno);
  Watch& watch = fWatches[wd];
  watch.node = node;
  watch.path = path;
  watch.targets.push_back(target);
  if (stat)
    watch.statTargets.push_back(target);
  // Entries already present are recorded without being announced, so that a later removal can name
  // their node.
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..")
        watch.entries[name] = node_of(join_path(path, name), nullptr);
    }
    closedir(dir);
  }
  return B_OK;
}

// A null node matches every watch, which is how stop_watching ends them all for a target.
// B_BAD_VALUE means the target was watching nothing that matched.
status_t Monitor::Remove(const node_ref* node, const BMessenger& target)
{
  std::lock_guard<std::mutex> guard(fMutex);
  bool found = false;
  for (auto it = fWatches.begin(); it != fWatches.end();) {
    Watch& watch = it->second;
    auto at = std::find(watch.targets.begin(), watch.targets.end(), target);
    if ((node == nullptr || watch.node == *node) && at != watch.targets.end()) {
      watch.targets.erase(at);
      std::erase(watch.statTargets, target);
      found = true;
    }
    // A directory nobody listens to gives its inotify watch back. The descriptor is read from the
    // iterator before erase makes that iterator invalid.
    if (watch.targets.empty()) {
      inotify_rm_watch(fFd, it->first);
      it = fWatches.erase(it);
    } else {
      ++it;
    }
  }
  return found ? B_OK : B_BAD_VALUE;
}

// Sleeps in poll; wakes only for events, or shortly to close a pending move.
void Monitor::Run()
{
  while (true) {
    int timeout = -1;
    {
      std::lock_guard<std::mutex> guard(fMutex);
      if (!fMoves.empty()) {
        // Microseconds become poll's milliseconds, rounded up so as not to wake before the
        // deadline: 30000 left gives 31, 400 left gives 1, and a deadline already past still gives
        // 1. Moves are added on this thread alone, so the timeout cannot go stale while poll
        // sleeps.
        bigtime_t left = fMoves.front().deadline - system_time();
        timeout = int(std::max<bigtime_t>(left / 1000 + 1, 1));
      }
    }
    pollfd fd = {fFd, POLLIN, 0};
    int ready = poll(&fd, 1, timeout);
    if (ready < 0 && errno != EINTR)
      return;
    std::lock_guard<std::mutex> guard(fMutex);
    // Events are read before moves expire, so a second half that arrived just in time is still
    // paired.
    if (ready > 0)
      Read();
    ExpireMoves(false);
  }
}

void Monitor::Read()
{
  alignas(inotify_event) char buffer[16384];
  while (true) {
    ssize_t length = read(fFd, buffer, sizeof(buffer));
    // An empty queue ends the loop here, as the descriptor does not block.
    if (length <= 0)
      return;
    for (ssize_t offset = 0; offset < length;) {
      const inotify_event* event = reinterpret_cast<const inotify_event*>(buffer + offset);
      Handle(*event);
      // Events vary in size: len counts the name with its padding and is 0 when there is no name.
      offset += ssize_t(sizeof(inotify_event) + event->len);
    }
  }
}

void Monitor::Handle(const inotify_event& event)
{
  // A rename's two halves come one after the other: anything else closes
  // a pending move as a move out of the watched directories.
  if (!(event.mask & IN_MOVED_TO))
    ExpireMoves(true);
  // Looked up after ExpireMoves, because a failed send there can drop this very watch and leave a
  // reference to it dangling.
  auto found = fWatches.find(event.wd);
  if (found == fWatches.end())
    return;
  Watch& watch = found->second;
  // Once the directory is deleted or moved, its stored path is no longer good, so the watch ends.
  // The targets get no message about it.
  if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
    Drop(event.wd);
    return;
  }
  if (event.len == 0 || event.name[0] == '\0')
    return;
  std::string name = event.name;
  std::string path = join_path(watch.path, name);
  if (event.mask & IN_CREATE) {
    // A regular file waits in unfinished for its first close after writing. Directories, links and
    // other kinds are announced at once.
    bool regular = false;
    watch.entries[name] = node_of(path, &regular);
    if (regular && !(event.mask & IN_ISDIR))
      watch.unfinished.insert(name);
    else
      Created(event.wd, watch, name);
  } else if (event.mask & IN_CLOSE_WRITE) {
    // The first close announces the file, later ones report a stat change. Creating a.txt, writing
    // and closing it gives one B_ENTRY_CREATED; opening it again to write and closing it gives
    // B_STAT_CHANGED, if a target asked for that.
    if (watch.unfinished.erase(name) > 0) {
      watch.entries[name] = node_of(path, nullptr);
      Created(event.wd, watch, name);
    } else if (!watch.statTargets.empty()) {
      BMessage* message = new BMessage(B_NODE_MONITOR);
      message->AddInt32("opcode", B_STAT_CHANGED);
      message->AddInt32("device", int32(watch.node.device));
      message->AddInt64("directory", int64(watch.node.node));
      message->AddInt64("node", int64(node_of(path, nullptr)));
      message->AddString("name", name.c_str());
      Send({event.wd}, message, true);
    }
  } else if (event.mask & IN_DELETE) {
    auto entry = watch.entries.find(name);
    ino_t node = entry != watch.entries.end() ? entry->second : ino_t(-1);
    if (entry != watch.entries.end())
      watch.entries.erase(entry);
    // This file was never announced as created, so its removal stays silent as well.
    if (watch.unfinished.erase(name) > 0)
      return;
    BMessage* message = new BMessage(B_NODE_MONITOR);
    message->AddInt32("opcode", B_ENTRY_REMOVED);
    message->AddInt32("device", int32(watch.node.device));
    message->AddInt64("directory", int64(watch.node.node));
    message->AddInt64("node", int64(node));
    message->AddString("name", name.c_str());
    Send({event.wd}, message);
  } else if (event.mask & IN_MOVED_FROM) {
    auto entry = watch.entries.find(name);
    ino_t node = entry != watch.entries.end() ? entry->second : ino_t(-1);
    if (entry != watch.entries.end())
      watch.entries.erase(entry);
    watch.unfinished.erase(name);
    // No message yet. Renaming a to b inside watched directories brings IN_MOVED_TO with this
    // cookie and gives one message; for a move elsewhere, ExpireMoves sends it with "to directory"
    // -1.
    fMoves.push_back(MoveOut{event.cookie, event.wd, name, node, system_time() + kPairWait});
  } else if (event.mask & IN_MOVED_TO) {
    ino_t node = node_of(path, nullptr);
    watch.entries[name] = node;
    watch.unfinished.erase(name);
    // Without a matching first half the entry came from outside: "from directory" is then -1 and
    // "from name" is left out.
    auto move = std::find_if(fMoves.begin(), fMoves.end(),
                             [&event](const MoveOut& m) { return m.cookie == event.cookie; });
    auto from = move != fMoves.end() ? fWatches.find(move->wd) : fWatches.end();
    BMessage* message = new BMessage(B_NODE_MONITOR);
    message->AddInt32("opcode", B_ENTRY_MOVED);
    message->AddInt32("device", int32(watch.node.device));
    message->AddInt64("from directory",
                      from != fWatches.end() ? int64(from->second.node.node) : -1);
    message->AddInt64("to directory", int64(watch.node.node));
    message->AddInt64("node", int64(node));
    message->AddString("name", name.c_str());
    if (move != fMoves.end())
      message->AddString("from name", move->name.c_str());
    // Both directories' targets hear of the move; Send keeps a target that watches both from
    // getting it twice.
    std::vector<int> wds = {event.wd};
    if (from != fWatches.end() && from->first != event.wd)
      wds.push_back(from->first);
    if (move != fMoves.end())
      fMoves.erase(move);
    Send(wds, message);
  }
}

// The caller stores the entry's node beforehand, since the lookup by name here would otherwise
// insert a node of 0.
void Monitor::Created(int wd, Watch& watch, const std::string& name)
{
  BMessage* message = new BMessage(B_NODE_MONITOR);
  message->AddInt32("opcode", B_ENTRY_CREATED);
  message->AddInt32("device", int32(watch.node.device));
  message->AddInt64("directory", int64(watch.node.node));
  message->AddInt64("node", int64(watch.entries[name]));
  message->AddString("name", name.c_str());
  Send({wd}, message);
}

// Each target once, even when it watches both ends of a move. Targets that
// are gone stop watching.
void Monitor::Send(const std::vector<int>& wds, BMessage* message, bool statOnly)
{
  // Send owns the message and deletes it after the last target. It may also drop a watch, so
  // callers must not use a Watch reference once it returns.
  std::vector<BMessenger> sent;
  for (int wd : wds) {
    auto found = fWatches.find(wd);
    if (found == fWatches.end())
      continue;
    std::vector<BMessenger>& targets = found->second.targets;
    const std::vector<BMessenger>& statTargets = found->second.statTargets;
    for (auto target = targets.begin(); target != targets.end();) {
      bool fresh =
          std::find(sent.begin(), sent.end(), *target) == sent.end()
          && (!statOnly
              || std::find(statTargets.begin(), statTargets.end(), *target) != statTargets.end());
      // Only B_BAD_PORT_ID counts as a target that is gone; after other errors it stays.
      // statTargets is cleared first, because target points at the next entry once targets has
      // erased this one.
      if (fresh && target->SendMessage(message) == B_BAD_PORT_ID) {
        std::erase(found->second.statTargets, *target);
        target = targets.erase(target);
        continue;
      }
      if (fresh)
        sent.push_back(*target);
      ++target;
    }
    if (targets.empty())
      Drop(wd);
  }
  delete message;
}

void Monitor::ExpireMoves(bool all)
{
  bigtime_t now = system_time();
  std::vector<MoveOut> expired;
  // Takes the finished moves off the list first, then reports them. With all set the deadline does
  // not matter.
  std::erase_if(fMoves, [&](const MoveOut& m) {
    bool done = all || m.deadline <= now;
    if (done)
      expired.push_back(m);
    return done;
  });
  for (const MoveOut& move : expired) {
    auto found = fWatches.find(move.wd);
    // The directory's watch ended while the move was pending, so nobody is left to tell.
    if (found == fWatches.end())
      continue;
    const Watch& watch = found->second;
    BMessage* message = new BMessage(B_NODE_MONITOR);
    message->AddInt32("opcode", B_ENTRY_MOVED);
    message->AddInt32("device", int32(watch.node.device));
    message->AddInt64("from directory", int64(watch.node.node));
    message->AddInt64("to directory", -1);
    message->AddInt64("node", int64(move.node));
    // No new name is known, so both name fields carry the old one.
    message->AddString("name", move.name.c_str());
    message->AddString("from name", move.name.c_str());
    Send({move.wd}, message);
  }
}

// Removing the watch makes inotify queue an IN_IGNORED, which Handle then passes over as the
// descriptor is no longer in the table. If the kernel has already ended the watch, the call merely
// fails.
void Monitor::Drop(int wd)
{
  fWatches.erase(wd);
  inotify_rm_watch(fFd, wd);
}

}  // namespace

status_t watch_node(const node_ref* node, uint32 flags, BMessenger target)
{
  if (node == nullptr || !target.IsValid())
    return B_BAD_VALUE;
  // Tested before the directory flag: B_STOP_WATCHING is 0, so it would otherwise be refused as
  // unsupported.
  if (flags == B_STOP_WATCHING)
    return Monitor::Get().Remove(node, target);
  // B_WATCH_NAME alone (0x01) is refused, while B_WATCH_ALL (0x0f) holds both the directory and
  // the stat bit and is accepted.
  if (!(flags & B_WATCH_DIRECTORY))
    return B_UNSUPPORTED;
  return Monitor::Get().Add(*node, target, (flags & B_WATCH_STAT) != 0);
}

status_t watch_node(const node_ref* node, uint32 flags, const BHandler* handler,
                    const BLooper* looper)
{
  status_t status;
  // The messenger's own status is passed back when handler and looper make no valid target.
  BMessenger target(handler, looper, &status);
  return status == B_OK ? watch_node(node, flags, target) : status;
}

status_t stop_watching(BMessenger target)
{
  return Monitor::Get().Remove(nullptr, target);
}

status_t stop_watching(const BHandler* handler, const BLooper* looper)
{
  status_t status;
  BMessenger target(handler, looper, &status);
  return status == B_OK ? stop_watching(target) : status;
}
