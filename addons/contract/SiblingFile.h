#pragma once

#include "platform/storage/Entry.h"
#include "platform/support/SupportDefs.h"

#include <string>

// Files a model names beside itself (an OFF header's geometry and colours,
// an OBJ's material libraries): found in the model's directory and nowhere
// else. A name is never absolute and never goes up, and no link may take it
// out of the directory. When the exact name is missing, a name that differs
// only in letter case is taken, as files written on systems that ignore case
// need.
enum class SiblingNames {
  kLeaf,   // a plain name in the model's directory
  kBelow,  // also a relative path into its subdirectories
};

enum class SiblingFault {
  kNone,
  kNotBeside,  // absolute, with "..", empty, or a path where a plain name is asked
  kLinkOut,    // a link leads out of the model's directory
  kStatus,     // missing, or the storage failed: see status
};

struct SiblingFile {
  SiblingFault fault = SiblingFault::kStatus;
  status_t status = B_ENTRY_NOT_FOUND;
  entry_ref ref;

  bool Found() const { return fault == SiblingFault::kNone; }
};

// The file `name` names relative to the directory of `model`.
SiblingFile FindSibling(const entry_ref& model, const char* name, SiblingNames names);
