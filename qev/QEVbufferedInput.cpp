#include "qev/QEVbufferedInput.h"

#include "platform/storage/Path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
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
  // Read into memory rather than map: a mapped file that shrinks while it is
  // parsed would kill the process with SIGBUS.
  uint64 size = uint64(st.st_size);
  if (size > 0) {
    unsigned char* data = new (std::nothrow) unsigned char[size];
    if (data == nullptr) {
      close(fd);
      return Fail(B_NO_MEMORY, "not enough memory for the whole file");
    }
    uint64 done = 0;
    while (done < size) {
      ssize_t n = read(fd, data + done, size_t(std::min<uint64>(size - done, 1 << 24)));
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0) {
        int error = errno;
        delete[] data;
        close(fd);
        return Fail(status_from_errno(error), std::strerror(error));
      }
      if (n == 0)
        break;
      done += uint64(n);
    }
    fData = data;
    size = done;
  }
  close(fd);
  fSize = size;
  fRef = ref;
  fName = ref.name ? ref.name : "";
  fOpen = true;
  _Changed();
  return B_OK;
}

void QEVbufferedInput::Close()
{
  delete[] fData;
  fData = nullptr;
  fSize = 0;
  fOpen = false;
  fRef = entry_ref();
  fName.clear();
  fPath.clear();
  _Changed();
}
