/*
 * Opens a path, checks through the descriptor that it is a regular file, and reports failure both
 * as a status and as text.
 */
#include "platform/storage/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <cstring>

std::string errno_text(int error)
{
  std::string text = std::strerror(error);
  // "Permission denied" becomes "permission denied", but a text that starts with two capitals,
  // such as an acronym, is kept.
  if (!text.empty() && std::isupper(static_cast<unsigned char>(text[0])) != 0
      && (text.size() < 2 || std::islower(static_cast<unsigned char>(text[1])) != 0))
    text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

int open_regular_file(const char* path, status_t* status, std::string* reason)
{
  // O_NOCTTY keeps a terminal from becoming the controlling terminal of the process before its
  // type is checked.
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat st;
  int error = 0;
  if (fd < 0 || fstat(fd, &st) != 0)
    error = errno;
  else if (!S_ISREG(st.st_mode)) {
    close(fd);
    *status = S_ISDIR(st.st_mode) ? B_IS_A_DIRECTORY : B_BAD_TYPE;
    *reason = S_ISDIR(st.st_mode) ? "is a directory" : "not a regular file";
    return -1;
  }
  // The errno value was saved above because close may overwrite it.
  if (error != 0) {
    if (fd >= 0)
      close(fd);
    *status = status_from_errno(error);
    *reason = errno_text(error);
    return -1;
  }
  *status = B_OK;
  reason->clear();
  return fd;
}
