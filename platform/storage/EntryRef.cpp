/*
 * Gives entry_ref value semantics over two heap strings, the leaf name and an optional directory
 * path. Copies and setters go through copy_text, so each ref owns its buffers and the destructor
 * frees them. Setting a directory path can also record it in DirectoryPaths, which BPath asks when
 * it turns a ref into a path.
 */
#include "platform/storage/Entry.h"

#include "platform/storage/DirectoryPaths.h"

#include <cstring>

namespace {

char* copy_text(const char* text)
{
  if (text == nullptr)
    return nullptr;
  size_t length = std::strlen(text) + 1;
  char* copy = new char[length];
  std::memcpy(copy, text, length);
  return copy;
}

bool same_text(const char* a, const char* b)
{
  if (a == nullptr || b == nullptr)
    return a == b;
  return std::strcmp(a, b) == 0;
}

}  // namespace

entry_ref::entry_ref() : device(-1), directory(-1), name(nullptr), fDirectoryPath(nullptr) {}

entry_ref::entry_ref(dev_t dev, ino_t dir, const char* leaf)
    : device(dev), directory(dir), name(copy_text(leaf)), fDirectoryPath(nullptr)
{
}

entry_ref::entry_ref(const entry_ref& other)
    : device(other.device),
      directory(other.directory),
      name(copy_text(other.name)),
      fDirectoryPath(copy_text(other.fDirectoryPath))
{
}

entry_ref& entry_ref::operator=(const entry_ref& other)
{
  if (this != &other) {
    // Both copies exist before the old buffers are freed, so a throwing new leaves the fields as
    // they were.
    char* newName = copy_text(other.name);
    char* newPath = copy_text(other.fDirectoryPath);
    delete[] name;
    delete[] fDirectoryPath;
    name = newName;
    fDirectoryPath = newPath;
    device = other.device;
    directory = other.directory;
  }
  return *this;
}

entry_ref::~entry_ref()
{
  delete[] name;
  delete[] fDirectoryPath;
}

status_t entry_ref::set_name(const char* leaf)
{
  // Copied before the delete because leaf may point into the current name.
  char* copy = copy_text(leaf);
  delete[] name;
  name = copy;
  return B_OK;
}

status_t entry_ref::set_directory_path(const char* path)
{
  char* copy = copy_text(path);
  delete[] fDirectoryPath;
  fDirectoryPath = copy;
  // With -1 in either number there is no key to remember the path under, so set both before
  // calling this.
  if (path != nullptr && device != dev_t(-1) && directory != ino_t(-1))
    DirectoryPaths::Default().Remember(node_ref(device, directory), path);
  return B_OK;
}

bool entry_ref::operator==(const entry_ref& other) const
{
  // fDirectoryPath takes no part, as device and inode already identify the directory.
  return device == other.device && directory == other.directory && same_text(name, other.name);
}
