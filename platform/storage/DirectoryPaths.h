#pragma once

#include "platform/storage/Node.h"

#include <map>
#include <mutex>
#include <string>

struct entry_ref;

// The paths of the directories the program has named, by node. Linux cannot
// open a directory by its inode, so refs and the node monitor look the path
// up here. A path is checked before it is handed out: the directory may
// have moved or gone since.
class DirectoryPaths {
public:
  static DirectoryPaths& Default();

  void Remember(const node_ref& node, const std::string& path);
  // The directory's absolute path, or empty when none is known.
  std::string Find(const node_ref& node);
  // The path of the ref's directory: its own, else the one known for its node.
  std::string Of(const entry_ref& ref);

private:
  std::mutex fMutex;
  std::map<node_ref, std::string> fPaths;
};
