#pragma once

#include <array>
#include <memory>

class BPicture;
class BView;

// The eight faces of the loaders' buttons, each in (0, 0, 19, 15): play,
// stop, pause and cross in black (0 to 3), then the same in grey for the
// disabled look (4 to 7).
namespace ButtonPictures {

enum { kPlay = 0, kStop = 1, kPause = 2, kCross = 3, kDisabled = 4, kCount = 8 };

// Made once by the application, which owns them; the buttons copy theirs.
using Set = std::array<std::unique_ptr<BPicture>, kCount>;

// Records them with the view as drawing context.
void Record(BView* context, Set& pictures);

}  // namespace ButtonPictures
