#pragma once

#include "platform/storage/Path.h"

// Where the viewer finds its readers. The program's folder is "add-ons"
// beside the program (the build tree) or, when that does not exist, the
// installed lib/velurn/add-ons beside its bin folder.
BPath program_add_ons_folder(const BPath& appDir);

// The user's own readers, which hide the program's of the same name:
// $XDG_DATA_HOME/velurn/add-ons, by default ~/.local/share/velurn/add-ons.
// With make, made when missing so that it can be watched, but only inside
// an existing $XDG_DATA_HOME or home. Unset when there is no home or no such
// folder.
BPath user_add_ons_folder(bool make);
