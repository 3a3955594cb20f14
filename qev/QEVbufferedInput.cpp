#include "qev/QEVbufferedInput.h"

#include "platform/storage/Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
  if (st.st_size > 0) {
    void* map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED) {
      int error = errno;
      close(fd);
      return Fail(status_from_errno(error), std::strerror(error));
    }
    fData = static_cast<const unsigned char*>(map);
    fMapped = true;
  }
  close(fd);
  fSize = uint64(st.st_size);
  fRef = ref;
  fName = ref.name ? ref.name : "";
  fOpen = true;
  _Changed();
  return B_OK;
}

void QEVbufferedInput::Close()
{
  if (fMapped)
    munmap(const_cast<unsigned char*>(fData), size_t(fSize));
  fData = nullptr;
  fSize = 0;
  fMapped = false;
  fOpen = false;
  fRef = entry_ref();
  fName.clear();
  fPath.clear();
  _Changed();
}
