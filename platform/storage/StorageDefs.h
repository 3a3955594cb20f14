#pragma once

// Buffer sizes, terminator included.
enum {
  B_FILE_NAME_LENGTH = 256,
  B_PATH_NAME_LENGTH = 1024,
};
