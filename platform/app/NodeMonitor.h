#pragma once

#include "platform/app/Messenger.h"
#include "platform/storage/Node.h"

class BHandler;
class BLooper;

// Flags of watch_node.
enum {
  B_STOP_WATCHING = 0x0000,
  B_WATCH_NAME = 0x0001,
  B_WATCH_STAT = 0x0002,
  B_WATCH_ATTR = 0x0004,
  B_WATCH_DIRECTORY = 0x0008,
  B_WATCH_ALL = 0x000f,
};

// "opcode" of B_NODE_MONITOR messages.
enum {
  B_ENTRY_CREATED = 1,
  B_ENTRY_REMOVED = 2,
  B_ENTRY_MOVED = 3,
  B_STAT_CHANGED = 4,
};

// Watches a directory (B_WATCH_DIRECTORY) through inotify. The target gets
// B_NODE_MONITOR messages:
//   created: "opcode", "device" int32, "directory" int64, "node" int64, "name"
//   removed: the same fields; "node" is the removed entry's node
//   moved:   "device", "from directory", "to directory", "node", "name" (the
//            new name), "from name"; a directory outside the watched ones is -1
// A regular file written into the directory is announced once it is closed
// after writing (or moved in), so a copy in progress is never reported.
// With B_WATCH_STAT as well, a file of the directory that was there before
// and is closed after writing is announced too:
//   stat changed: "opcode", "device", "directory", "node", "name"
status_t watch_node(const node_ref* node, uint32 flags, BMessenger target);
status_t watch_node(const node_ref* node, uint32 flags, const BHandler* handler,
                    const BLooper* looper = nullptr);
// Ends every watch of that target.
status_t stop_watching(BMessenger target);
status_t stop_watching(const BHandler* handler, const BLooper* looper = nullptr);
