/*
 * Serves a file's bytes from one heap block that slides and grows over it. Open finds the file's
 * size and Fill moves the block to an offset, reading with pread, so the descriptor's own position
 * plays no part; Close and Restart empty the block's range, after which bytes have to be filled
 * again. A subclass hears of these changes through _Changed, called once the new state is set.
 */
#include "qev/QEVbufferedInput.h"

#include "platform/storage/Path.h"
#include "platform/storage/RegularFile.h"
#include "qev/QEVerrors.h"
#include "qev/QEVexception.h"

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const uint64 kMinBlock = 128 * 1024;

// Doubles from 4096 until it covers bufferSize: 1024 gives 4096, 5000 gives 8192. Growth stops at
// 1 << 24; a negative size turns huge as uint64 and ends there too.
uint64 stride_for(int32 bufferSize)
{
  uint64 stride = 4096;
  while (stride < uint64(bufferSize) && stride < (uint64(1) << 24))
    stride <<= 1;
  return stride;
}

}  // namespace

QEVbufferedInput::QEVbufferedInput(int32 bufferSize)
    : fStride(stride_for(bufferSize)), fBlockSize(std::max(fStride, kMinBlock)), fNextBlock(fStride)
{
}

QEVbufferedInput::~QEVbufferedInput()
{
  // Called from a destructor, _Changed runs in this class's empty version, not a subclass's.
  Close();
  std::free(fBlock);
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

  status_t status;
  std::string reason;
  int fd = open_regular_file(fPath.c_str(), &status, &reason);
  if (fd < 0)
    return Fail(status, reason.c_str());
  struct stat st;
  if (fstat(fd, &st) != 0) {
    // Saved first, because close may change errno.
    int error = errno;
    close(fd);
    return Fail(status_from_errno(error), errno_text(error).c_str());
  }
  fFd = fd;
  fSize = uint64(st.st_size);
  fRef = ref;
  fName = ref.name ? ref.name : "";
  fOpen = true;
  _Changed();
  return B_OK;
}

void QEVbufferedInput::Restart()
{
  struct stat st;
  if (fFd >= 0 && fstat(fFd, &st) == 0)
    fSize = uint64(st.st_size);
  fBlockOffset = 0;
  fBlockLength = 0;
  fNextBlock = fStride;
  _Changed();
}

void QEVbufferedInput::Reserve(uint64 capacity)
{
  if (capacity <= fCapacity)
    return;
  // realloc keeps the bytes Fill is about to reuse; if it fails, the old block stays owned and
  // intact.
  auto* block = static_cast<unsigned char*>(std::realloc(fBlock, size_t(capacity)));
  if (block == nullptr)
    throw std::bad_alloc();
  fBlock = block;
  fCapacity = capacity;
}

uint64 QEVbufferedInput::Fill(uint64 offset, uint64 want)
{
  uint64 end = BlockEnd();
  bool inside = offset >= fBlockOffset && offset <= end;
  if (inside && (end - offset >= want || end >= fSize))
    return end - offset;
  if (!fOpen || offset >= fSize)
    return 0;
  // What the block already holds from offset on is kept, the rest read.
  uint64 kept = inside ? end - offset : 0;
  // Blocks start at the stride and double up to the block size: a format
  // check mostly needs only the first few kilobytes.
  uint64 capacity = std::max(fNextBlock, want);
  fNextBlock = std::min(fNextBlock * 2, fBlockSize);
  capacity = std::min(capacity, std::max<uint64>(fSize - offset, 1));
  Reserve(std::max(capacity, kept));
  // With a stride of 4096, say the block holds the first 4096 bytes of a 20000-byte file and
  // Fill(4000, 200) is called. The last 96 bytes move to the front, then 8096 more are read, since
  // the next block is 8192.
  if (kept > 0 && offset != fBlockOffset)
    std::memmove(fBlock, fBlock + (offset - fBlockOffset), size_t(kept));
  fBlockOffset = offset;
  // The length counts only bytes that have arrived, so the block is still described correctly when
  // a read below throws.
  fBlockLength = kept;
  uint64 goal = std::min(capacity, fSize - offset);
  while (fBlockLength < goal) {
    ssize_t n = pread(fFd, fBlock + fBlockLength, size_t(goal - fBlockLength),
                      off_t(offset + fBlockLength));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      std::string reason = errno_text(errno);
      throw QEVfileException(QEV_ERR_FILE, "", fPath.c_str(), reason.c_str());
    }
    if (n == 0) {
      // Cut short since it was opened: the input ends here.
      fSize = offset + fBlockLength;
      break;
    }
    fBlockLength += uint64(n);
  }
  return fBlockLength;
}

void QEVbufferedInput::Close()
{
  if (fFd >= 0)
    close(fFd);
  fFd = -1;
  fBlockOffset = 0;
  fBlockLength = 0;
  fNextBlock = fStride;
  fSize = 0;
  fOpen = false;
  fRef = entry_ref();
  fName.clear();
  fPath.clear();
  // A large block grown for one long token is not kept for the next input.
  if (fCapacity > fBlockSize) {
    std::free(fBlock);
    fBlock = nullptr;
    fCapacity = 0;
  }
  _Changed();
}
