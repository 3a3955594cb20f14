#pragma once

// Moved to the shared IFF library; kept until ParserLwob includes it from there.
#include "addons/iff/IffMismatchChunk.h"
