#pragma once

#include "platform/storage/Node.h"

#include <functional>
#include <string>
#include <vector>

// The folders readers are listed from, in the order their readers win: a
// reader listed from one folder hides the readers of the same name in the
// folders after it (the user's own folder comes before the program's). Only
// the decisions live here; what is listed is asked of the caller.
class ReaderFolders {
public:
  static constexpr size_t kNone = size_t(-1);
  // Whether a reader of that name is listed from that folder.
  typedef std::function<bool(size_t folder, const std::string& name)> Listed;

  // After the folders already there.
  void Add(const std::string& path, const node_ref& node);
  void Clear();
  size_t Count() const { return fFolders.size(); }
  const char* Path(size_t folder) const;
  // The folder that is that directory, or kNone.
  size_t Of(const node_ref& directory) const;

  // The folder before `folder` that lists a reader of that name, which hides
  // one arriving in `folder`; kNone when none does. A reader from no known
  // folder (kNone) is hidden by a reader of that name in any of them.
  size_t HiddenBy(size_t folder, const std::string& name, const Listed& listed) const;
  // The folders after `folder` that list a reader of that name: one just
  // listed from `folder` hides theirs.
  std::vector<size_t> HiddenUnder(size_t folder, const std::string& name,
                                  const Listed& listed) const;
  // A reader of that name went away: the folders, in order, whose reader of
  // that name may be listed in its place (the first that loads is); none
  // from the first folder that still lists one on.
  std::vector<size_t> Successors(const std::string& name, const Listed& listed) const;

private:
  struct Folder {
    std::string path;
    node_ref node;
  };
  std::vector<Folder> fFolders;
};
