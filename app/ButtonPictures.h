#pragma once

class BPicture;
class BView;

// The eight faces of the loaders' buttons, each in (0, 0, 19, 15): play,
// stop, pause and cross in black (0 to 3), then the same in grey for the
// disabled look (4 to 7).
namespace ButtonPictures {

enum { kPlay = 0, kStop = 1, kPause = 2, kCross = 3, kDisabled = 4, kCount = 8 };

// Records them with the view as drawing context; the caller owns them.
void Record(BView* context, BPicture* pictures[kCount]);

// The application's set, or nulls outside the viewer.
void Get(BPicture* pictures[kCount]);

}  // namespace ButtonPictures
