#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
// long long, not int64_t: keeps long and int64 distinct for overloads.
typedef long long int64;
typedef unsigned long long uint64;

typedef int32 status_t;
typedef int64 bigtime_t;

// Status codes: B_OK is success, every error is negative.
enum : status_t {
  B_OK = 0,
  B_NO_ERROR = 0,
  B_ERROR = -1,
  B_NO_MEMORY = -2,
  B_IO_ERROR = -3,
  B_PERMISSION_DENIED = -4,
  B_BAD_INDEX = -5,
  B_BAD_TYPE = -6,
  B_BAD_VALUE = -7,
  B_MISMATCHED_VALUES = -8,
  B_NAME_NOT_FOUND = -9,
  B_NAME_IN_USE = -10,
  B_TIMED_OUT = -11,
  B_INTERRUPTED = -12,
  B_WOULD_BLOCK = -13,
  B_NO_INIT = -14,
  B_BUSY = -15,
  B_NOT_ALLOWED = -16,
  B_UNSUPPORTED = -17,
  B_BAD_THREAD_ID = -20,
  B_BAD_THREAD_STATE = -21,
  B_NO_MORE_THREADS = -22,
  B_BAD_SEM_ID = -23,
  B_NO_MORE_SEMS = -24,
  B_BAD_IMAGE_ID = -25,
  B_ENTRY_NOT_FOUND = -30,
  B_NAME_TOO_LONG = -31,
  B_FILE_EXISTS = -32,
  B_NOT_A_DIRECTORY = -33,
  B_IS_A_DIRECTORY = -34,
  B_LINK_LIMIT = -35,
  B_FILE_ERROR = -36,
};

// The status for an errno value (storage and kernel calls).
status_t status_from_errno(int error);

// A short text for a status, for messages.
const char* status_text(status_t status);
