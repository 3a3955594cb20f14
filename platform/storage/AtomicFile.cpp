#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <set>

namespace {

// The temporary files that exist, by name; never destroyed, so that a
// thread ending the process may still use it while the process exits.
struct Temporaries {
  std::mutex lock;
  std::set<std::string> names;
};

Temporaries& temporaries()
{
  static Temporaries* all = new Temporaries;
  return *all;
}

}  // namespace

AtomicFile::~AtomicFile()
{
  Discard();
}

int AtomicFile::Open(const char* path)
{
  Discard();
  // Through a link to an existing file, the file is what is replaced.
  char target[PATH_MAX];
  fPath = realpath(path, target) != nullptr ? target : path;
  size_t slash = fPath.rfind('/');
  std::string directory = slash == std::string::npos ? "" : fPath.substr(0, slash + 1);
  std::string leaf = slash == std::string::npos ? fPath : fPath.substr(slash + 1);
  std::string pattern = directory + "." + leaf + ".XXXXXX";
  std::unique_lock<std::mutex> guard(temporaries().lock);
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0)
    return errno;
  temporaries().names.insert(pattern);
  guard.unlock();
  // mkstemp makes it private: the mode of the file it replaces, or the
  // usual one.
  struct stat st;
  fchmod(fd, stat(fPath.c_str(), &st) == 0 ? st.st_mode & 07777 : 0644);
  fTemporary = pattern;
  fStream = fdopen(fd, "wb");
  if (fStream == nullptr) {
    int error = errno;
    close(fd);
    Discard();
    return error;
  }
  return 0;
}

int AtomicFile::Commit()
{
  if (fStream == nullptr)
    return EBADF;
  int error = 0;
  if (std::fflush(fStream) != 0 || std::ferror(fStream) != 0 || fsync(fileno(fStream)) != 0)
    error = errno != 0 ? errno : EIO;
  if (std::fclose(fStream) != 0 && error == 0)
    error = errno;
  fStream = nullptr;
  {
    std::lock_guard<std::mutex> guard(temporaries().lock);
    if (error == 0 && std::rename(fTemporary.c_str(), fPath.c_str()) != 0)
      error = errno;
    if (error == 0)
      temporaries().names.erase(fTemporary);
  }
  if (error != 0) {
    Discard();
    return error;
  }
  fTemporary.clear();
  // The rename itself is made durable with the directory.
  size_t slash = fPath.rfind('/');
  std::string directory = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : fPath.substr(0, slash);
  int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}

void AtomicFile::Discard()
{
  if (fStream != nullptr)
    std::fclose(fStream);
  fStream = nullptr;
  if (!fTemporary.empty()) {
    std::lock_guard<std::mutex> guard(temporaries().lock);
    unlink(fTemporary.c_str());
    temporaries().names.erase(fTemporary);
  }
  fTemporary.clear();
}

// The lock is kept: the process ends before anyone else may take it.
void AtomicFile::RemoveTemporaries()
{
  temporaries().lock.lock();
  for (const std::string& name : temporaries().names)
    unlink(name.c_str());
  temporaries().names.clear();
}
