/*
 * Keeps a process-wide map from directory nodes to paths, shared between threads under a mutex.
 * Other code records paths as it meets directories, and lookups check them against the file system
 * before returning them.
 */
#include "platform/storage/DirectoryPaths.h"

#include "platform/storage/Entry.h"

#include <sys/stat.h>

namespace {

bool is_directory_node(const std::string& path, const node_ref& node)
{
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == node.device
         && st.st_ino == node.node;
}

}  // namespace

DirectoryPaths& DirectoryPaths::Default()
{
  // Never destroyed: refs may be resolved during static destruction.
  static DirectoryPaths* paths = new DirectoryPaths;
  return *paths;
}

void DirectoryPaths::Remember(const node_ref& node, const std::string& path)
{
  // A relative path would change meaning with the working directory.
  if (path.empty() || path[0] != '/')
    return;
  std::lock_guard<std::mutex> guard(fMutex);
  fPaths[node] = path;
}

std::string DirectoryPaths::Find(const node_ref& node)
{
  std::string path;
  {
    // The lock covers only the copy, so a slow stat doesn't hold up other threads.
    std::lock_guard<std::mutex> guard(fMutex);
    auto found = fPaths.find(node);
    if (found == fPaths.end())
      return std::string();
    path = found->second;
  }
  if (is_directory_node(path, node))
    return path;
  std::lock_guard<std::mutex> guard(fMutex);
  auto found = fPaths.find(node);
  // Another thread may have recorded a newer path meanwhile; only the one found stale is erased.
  if (found != fPaths.end() && found->second == path)
    fPaths.erase(found);
  return std::string();
}

std::string DirectoryPaths::Of(const entry_ref& ref)
{
  if (ref.directory_path() != nullptr)
    return ref.directory_path();
  return Find(node_ref(ref.device, ref.directory));
}
