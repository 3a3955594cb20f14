#pragma once

#include "platform/app/Handler.h"
#include "platform/kernel/OS.h"
#include "platform/storage/Entry.h"
#include "platform/storage/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

class BMessageRunner;

// Follows the files of the worlds shown: when another program has saved one
// (written in place, or a new file moved over it), the reload callback is
// called once the file has kept its size, time and node for the settle
// time, so that a write still going on is never read. Watches the files'
// folders through the node monitor; lives in the application's looper.
class FileFollower : public BHandler {
public:
  FileFollower(std::function<void(const entry_ref&)> reload, bigtime_t settle = 300000,
               bigtime_t poll = 50000);
  ~FileFollower() override;

  void MessageReceived(BMessage* message) override;

  // Follows the file as it is now (as just read); with the handler in its
  // looper, from its thread.
  void Follow(const entry_ref& file);
  void Forget(const entry_ref& file);
  void ForgetAll();
  bool IsFollowing(const entry_ref& file) const;
  // The file is being read again as it is now: changes from here on count.
  void Reading(const entry_ref& file);
  // A reload of the file failed. True when the file has changed since it
  // was found settled (the failure is the writer's, not the file's): it is
  // then watched again and read once it settles.
  bool ChangedSinceRead(const entry_ref& file);

  // A followed file's tick message, posted by the runner.
  static constexpr uint32 kTick = 0x27666C77;  // 'flw

private:
  struct State {
    bool exists = false;
    off_t size = 0;
    int64 mtime = 0;
    ino_t node = 0;
    bool operator==(const State&) const = default;
  };
  struct Followed {
    std::string path;
    entry_ref ref;
    State read;
    // Changed and not settled yet: the last state seen and since when.
    bool pending = false;
    State seen;
    bigtime_t since = 0;
  };
  using Key = std::tuple<dev_t, ino_t, std::string>;

  static State StateOf(const std::string& path);
  static Key KeyOf(const entry_ref& ref);
  void Changed(Followed& followed);
  void Tick();
  void Unwatch(dev_t device, ino_t directory);

  std::function<void(const entry_ref&)> fReload;
  bigtime_t fSettle;
  bigtime_t fPoll;
  std::map<Key, Followed> fFiles;
  std::unique_ptr<BMessageRunner> fRunner;
};
