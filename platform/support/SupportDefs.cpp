/*
 * Translates errno values into status codes and status codes into short fixed texts. The two
 * tables chain: ENOENT becomes B_ENTRY_NOT_FOUND, whose text is "no such file or directory". The
 * first table cannot be reversed, because EACCES and EPERM share one status and unlisted values
 * become B_ERROR.
 */
#include "platform/support/SupportDefs.h"

#include <cerrno>

status_t status_from_errno(int error)
{
  // clang-format off
  switch (error) {
    // An errno of 0 comes out as success, so pass errno right after a call that has failed, before
    // another call can change it.
    case 0: return B_OK;
    case ENOMEM: return B_NO_MEMORY;
    case EACCES:
    case EPERM: return B_PERMISSION_DENIED;
    case ENOENT: return B_ENTRY_NOT_FOUND;
    case ENAMETOOLONG: return B_NAME_TOO_LONG;
    case EEXIST: return B_FILE_EXISTS;
    case ENOTDIR: return B_NOT_A_DIRECTORY;
    case EISDIR: return B_IS_A_DIRECTORY;
    case ELOOP: return B_LINK_LIMIT;
    case EINVAL: return B_BAD_VALUE;
    case EBUSY: return B_BUSY;
    case EINTR: return B_INTERRUPTED;
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so a case of its own would be a duplicate
    // label there.
    case EAGAIN: return B_WOULD_BLOCK;
    case ETIMEDOUT: return B_TIMED_OUT;
    case EIO: return B_IO_ERROR;
    default: return B_ERROR;
  }
  // clang-format on
}

// The texts are string literals: they last for the whole run and must not be freed.
const char* status_text(status_t status)
{
  // clang-format off
  switch (status) {
    // B_NO_ERROR is also 0 and lands here.
    case B_OK: return "no error";
    case B_NO_MEMORY: return "out of memory";
    case B_IO_ERROR: return "input/output error";
    case B_PERMISSION_DENIED: return "permission denied";
    case B_BAD_INDEX: return "index out of range";
    case B_BAD_TYPE: return "bad type";
    case B_BAD_VALUE: return "bad value";
    case B_MISMATCHED_VALUES: return "mismatched values";
    case B_NAME_NOT_FOUND: return "name not found";
    case B_NAME_IN_USE: return "name in use";
    case B_TIMED_OUT: return "timed out";
    case B_INTERRUPTED: return "interrupted";
    case B_WOULD_BLOCK: return "operation would block";
    case B_NO_INIT: return "not initialised";
    case B_BUSY: return "busy";
    case B_NOT_ALLOWED: return "not allowed";
    case B_UNSUPPORTED: return "not supported";
    case B_BAD_THREAD_ID: return "no such thread";
    case B_BAD_THREAD_STATE: return "bad thread state";
    case B_NO_MORE_THREADS: return "no more threads";
    case B_BAD_SEM_ID: return "no such semaphore";
    case B_NO_MORE_SEMS: return "no more semaphores";
    case B_BAD_IMAGE_ID: return "no such image";
    case B_ENTRY_NOT_FOUND: return "no such file or directory";
    case B_NAME_TOO_LONG: return "name too long";
    case B_FILE_EXISTS: return "file exists";
    case B_NOT_A_DIRECTORY: return "not a directory";
    case B_IS_A_DIRECTORY: return "is a directory";
    case B_LINK_LIMIT: return "too many symbolic links";
    case B_FILE_ERROR: return "file error";
    // B_ERROR has no case and ends here, as does a code added to the enum without a line above.
    default: return "error";
  }
  // clang-format on
}
