/*
 * Stores drawing as a list of records, one for each call, in the order they were appended. BView,
 * as a friend, can fill and empty the list, while other code reads it through Ops.
 */
#pragma once

#include "platform/graphics/GraphicsDefs.h"
#include "platform/graphics/Rect.h"
#include "platform/interface/Font.h"

#include <string>
#include <vector>

namespace platform {

// One recorded drawing call, in the recording view's coordinates.
struct PictureOp {
  enum Kind {
    kHighColor,
    kLowColor,
    kDrawingMode,
    kPenSize,
    kPenLocation,
    kFont,
    kStrokeLine,
    kStrokeRect,
    kFillRect,
    kInvertRect,
    kStrokeTriangle,
    kFillTriangle,
    kStrokeEllipse,
    kFillEllipse,
    kDrawString,
    kColoredLine,
    kPushState,
    kPopState,
  };

  // One struct serves all kinds, so a record also carries the fields its kind has no use for, at
  // their defaults unless set.
  Kind kind;
  BPoint a, b, c;
  BRect rect;
  rgb_color color = {0, 0, 0, 255};
  pattern pat = B_SOLID_HIGH;
  float value = 0;
  drawing_mode mode = B_OP_COPY;
  std::string text;
  BFont font;
};

}  // namespace platform

// Drawing recorded by a view, replayed by DrawPicture.
class BPicture {
public:
  BPicture();
  BPicture(const BPicture& other);
  BPicture& operator=(const BPicture& other);
  virtual ~BPicture();

  int32 CountOps() const { return int32(fOps.size()); }
  // Refers to the picture's own list; a later Append can invalidate iterators into it.
  const std::vector<platform::PictureOp>& Ops() const { return fOps; }

private:
  friend class BView;
  void Append(const platform::PictureOp& op) { fOps.push_back(op); }
  void Clear() { fOps.clear(); }

  std::vector<platform::PictureOp> fOps;
};
