#include "qev/QEVbufferedInput.h"

#include "platform/storage/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

uint64 stride_for(int32 bufferSize)
{
  uint64 stride = 4096;
  while (stride < uint64(bufferSize) && stride < (uint64(1) << 24))
    stride <<= 1;
  return stride;
}

}  // namespace

QEVbufferedInput::QEVbufferedInput(int32 bufferSize) : fStride(stride_for(bufferSize)) {}

QEVbufferedInput::~QEVbufferedInput()
{
  Close();
}

status_t QEVbufferedInput::Fail(status_t status, const char* reason)
{
  fError = reason;
  return status;
}

status_t QEVbufferedInput::Open(const entry_ref& ref)
{
  Close();
  fError.clear();
  BPath path(&ref);
  if (path.InitCheck() != B_OK)
    return Fail(B_ENTRY_NOT_FOUND, "no such file");
  fPath = path.Path();

  int fd = open(fPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return Fail(status_from_errno(errno), std::strerror(errno));
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int error = errno;
    close(fd);
    return Fail(status_from_errno(error), std::strerror(error));
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return Fail(S_ISDIR(st.st_mode) ? B_IS_A_DIRECTORY : B_BAD_TYPE, "not a regular file");
  }
  // The quick format check reads a few pages of a map; Load copies the whole
  // file before a parse.
  uint64 size = uint64(st.st_size);
  if (size > 0) {
    void* map = mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED) {
      int error = errno;
      close(fd);
      return Fail(status_from_errno(error), std::strerror(error));
    }
    fData = static_cast<const unsigned char*>(map);
    fMapSize = size;
    fFd = fd;
  } else {
    close(fd);
  }
  fSize = size;
  fRef = ref;
  fName = ref.name ? ref.name : "";
  fOpen = true;
  _Changed();
  return B_OK;
}

// A parse reads from memory of its own: a mapped file that shrinks while it
// is parsed would kill the process with SIGBUS.
status_t QEVbufferedInput::Load()
{
  if (fMapSize == 0)
    return B_OK;
  unsigned char* data = new (std::nothrow) unsigned char[fMapSize];
  if (data == nullptr)
    return Fail(B_NO_MEMORY, "not enough memory for the whole file");
  uint64 done = 0;
  while (done < fMapSize) {
    size_t part = size_t(std::min<uint64>(fMapSize - done, 1 << 24));
    ssize_t n = pread(fFd, data + done, part, off_t(done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      int error = errno;
      delete[] data;
      return Fail(status_from_errno(error), std::strerror(error));
    }
    if (n == 0)
      break;
    done += uint64(n);
  }
  Unmap();
  fData = data;
  fSize = done;
  _Changed();
  return B_OK;
}

void QEVbufferedInput::Unmap()
{
  munmap(const_cast<unsigned char*>(fData), size_t(fMapSize));
  close(fFd);
  fFd = -1;
  fMapSize = 0;
}

void QEVbufferedInput::Close()
{
  if (fMapSize > 0)
    Unmap();
  else
    delete[] fData;
  fData = nullptr;
  fSize = 0;
  fOpen = false;
  fRef = entry_ref();
  fName.clear();
  fPath.clear();
  _Changed();
}
