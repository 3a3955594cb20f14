#pragma once

#include "platform/support/SupportDefs.h"

typedef int32 image_id;

enum {
  B_SYMBOL_TYPE_DATA = 1,
  B_SYMBOL_TYPE_TEXT = 2,
  B_SYMBOL_TYPE_ANY = 5,
};

// A negative result means the image could not be loaded.
image_id load_add_on(const char* path);
status_t unload_add_on(image_id image);
// Finds a symbol defined by the image itself (not by a library it uses), of
// the given class: data (an object) or text (a function).
status_t get_image_symbol(image_id image, const char* name, int32 symbolType, void** location);
