/*
 * Notices when followed files are saved and asks for a reload once each has stopped changing.
 * Follow records a file's state and watches its folder; node monitor messages, or ChangedSinceRead
 * after a failed load, mark the file pending through Changed. A message runner then drives Tick,
 * which compares states until the file has settled and calls the callback if it differs from what
 * was read. The map of files has no lock of its own, so the calls belong on the looper's thread.
 */
#include "viewer/FileFollower.h"

#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/app/MessageRunner.h"
#include "platform/app/NodeMonitor.h"
#include "platform/storage/DirectoryPaths.h"
#include "platform/storage/Path.h"

#include <sys/stat.h>

// Both times are in microseconds. With the defaults a file must hold still for 0.3 seconds and is
// looked at every 0.05 seconds.
FileFollower::FileFollower(std::function<void(const entry_ref&)> reload, bigtime_t settle,
                           bigtime_t poll)
    : BHandler("fileFollower"), fReload(std::move(reload)), fSettle(settle), fPoll(poll)
{
}

FileFollower::~FileFollower()
{
  fRunner.reset();
  stop_watching(this, Looper());
}

FileFollower::State FileFollower::StateOf(const std::string& path)
{
  State state;
  struct stat st;
  // A missing file, a folder or a device gives the default state, so all of these compare equal.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return state;
  state.exists = true;
  state.size = st.st_size;
  // Nanoseconds, so that two saves within one second can differ even at the same size.
  state.mtime = int64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  state.node = st.st_ino;
  return state;
}

FileFollower::Key FileFollower::KeyOf(const entry_ref& ref)
{
  return Key(ref.device, ref.directory, ref.name != nullptr ? ref.name : "");
}

void FileFollower::Follow(const entry_ref& file)
{
  BEntry entry(&file);
  BPath path;
  BPath folder;
  if (file.name == nullptr || entry.GetPath(&path) != B_OK || path.GetParent(&folder) != B_OK)
    return;
  Key key = KeyOf(file);
  // Worked out before the entry is inserted below, which would otherwise count as its own folder's
  // watcher.
  bool watched = false;
  for (const auto& [k, f] : fFiles)
    watched = watched || (std::get<0>(k) == file.device && std::get<1>(k) == file.directory);
  Followed& followed = fFiles[key];
  followed.path = path.Path();
  followed.ref = file;
  followed.read = StateOf(followed.path);
  followed.pending = false;
  if (!watched) {
    node_ref directory(file.device, file.directory);
    DirectoryPaths::Default().Remember(directory, folder.Path());
    watch_node(&directory, B_WATCH_DIRECTORY | B_WATCH_STAT, this, Looper());
  }
}

void FileFollower::Forget(const entry_ref& file)
{
  // Erased first: Unwatch looks through the remaining files and keeps the watch while one of them
  // shares the folder.
  if (fFiles.erase(KeyOf(file)) > 0)
    Unwatch(file.device, file.directory);
}

void FileFollower::ForgetAll()
{
  fFiles.clear();
  fRunner.reset();
  stop_watching(this, Looper());
}

bool FileFollower::IsFollowing(const entry_ref& file) const
{
  return fFiles.count(KeyOf(file)) > 0;
}

void FileFollower::Unwatch(dev_t device, ino_t directory)
{
  for (const auto& [k, f] : fFiles) {
    if (std::get<0>(k) == device && std::get<1>(k) == directory)
      return;
  }
  node_ref node(device, directory);
  watch_node(&node, B_STOP_WATCHING, this, Looper());
}

// Called as a load starts, so a save made during the load differs from this state and still leads
// to another reload.
void FileFollower::Reading(const entry_ref& file)
{
  auto found = fFiles.find(KeyOf(file));
  if (found != fFiles.end())
    found->second.read = StateOf(found->second.path);
}

bool FileFollower::ChangedSinceRead(const entry_ref& file)
{
  auto found = fFiles.find(KeyOf(file));
  if (found == fFiles.end())
    return false;
  Followed& followed = found->second;
  if (followed.pending)
    return true;
  if (StateOf(followed.path) == followed.read)
    return false;
  // Starts the settle wait here, without relying on further news from the node monitor.
  Changed(followed);
  return true;
}

void FileFollower::MessageReceived(BMessage* message)
{
  if (message->what == kTick) {
    Tick();
    return;
  }
  if (message->what != B_NODE_MONITOR) {
    BHandler::MessageReceived(message);
    return;
  }
  // Any news of the name in its folder: written, made, moved in or away.
  const char* name = nullptr;
  if (message->FindString("name", &name) != B_OK || name == nullptr)
    return;
  dev_t device = message->GetInt32("device", -1);
  const char* fromName = nullptr;
  message->FindString("from name", &fromName);
  // A move names two folders and may carry an old name, so every folder is tried with both names.
  // When "a.tmp" is renamed over a followed "a.obj", the new name finds the entry. A needless
  // match does no harm, as Tick reloads nothing that equals the state read.
  for (const char* field : {"directory", "to directory", "from directory"}) {
    int64 directory = -1;
    if (message->FindInt64(field, &directory) != B_OK)
      continue;
    for (const char* leaf : {name, fromName}) {
      if (leaf == nullptr)
        continue;
      auto found = fFiles.find(Key(device, ino_t(directory), leaf));
      if (found != fFiles.end())
        Changed(found->second);
    }
  }
}

void FileFollower::Changed(Followed& followed)
{
  followed.pending = true;
  followed.seen = StateOf(followed.path);
  followed.since = system_time();
  // One runner serves all pending files; Tick drops it when none is left waiting.
  if (fRunner == nullptr) {
    BMessage tick(kTick);
    fRunner = std::make_unique<BMessageRunner>(BMessenger(this, Looper()), &tick, fPoll);
  }
}

// A file settles once it exists and has looked the same for the settle
// time; unchanged from what was read, there is nothing to do.
void FileFollower::Tick()
{
  bigtime_t now = system_time();
  bool waiting = false;
  // Copies, called back only after the loop: the callback may follow or forget files, which would
  // upset the iteration.
  std::vector<entry_ref> settled;
  for (auto& [key, followed] : fFiles) {
    if (!followed.pending)
      continue;
    State state = StateOf(followed.path);
    // A difference restarts the wait. If a tick at 1.0 seconds sees a new size, the file settles
    // at 1.3 seconds at the earliest by default.
    if (!(state == followed.seen)) {
      followed.seen = state;
      followed.since = now;
    }
    if (now - followed.since < fSettle) {
      waiting = true;
      continue;
    }
    followed.pending = false;
    // What is read is recorded as the load starts (Reading).
    if (state.exists && !(state == followed.read))
      settled.push_back(followed.ref);
  }
  // Dropped before the callbacks, so that a runner made by Changed during one of them survives.
  if (!waiting)
    fRunner.reset();
  for (const entry_ref& ref : settled)
    fReload(ref);
}
