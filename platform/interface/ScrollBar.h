#pragma once

#include "platform/interface/View.h"

const float B_V_SCROLL_BAR_WIDTH = 14.0f;
const float B_H_SCROLL_BAR_HEIGHT = 14.0f;

// A bar with an arrow at each end and a thumb between them. Its value runs
// over the range; a change scrolls the target to the value along the bar's
// orientation. The arrows move by the small step, clicks beside the thumb by
// the large one, and the thumb can be dragged. The proportion (0 to 1) is the
// visible part of the content and sizes the thumb. With an empty range
// (max <= min) the bar shows no thumb and ignores clicks. A target that is
// no longer in the bar's window is not scrolled.
class BScrollBar : public BView {
public:
  BScrollBar(BRect frame, const char* name, BView* target, float min, float max,
             orientation direction);
  virtual ~BScrollBar();

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  void MessageReceived(BMessage* message) override;

  // Scrolls the target; called when the value changes.
  virtual void ValueChanged(float newValue);

  // Rounded to a whole pixel and kept within the range.
  void SetValue(float value);
  float Value() const { return fValue; }
  void SetProportion(float proportion);
  float Proportion() const { return fProportion; }
  void SetRange(float min, float max);
  void GetRange(float* min, float* max) const;
  void SetSteps(float smallStep, float largeStep);
  void GetSteps(float* smallStep, float* largeStep) const;
  void SetTarget(BView* target);
  BView* Target() const { return fTarget; }
  orientation Orientation() const { return fOrientation; }

  // Parts of the bar, in its coordinates.
  BRect DecrementArrowFrame() const;
  BRect IncrementArrowFrame() const;
  BRect ThumbFrame() const;

private:
  bool HasRange() const { return fMax > fMin; }
  BView* LiveTarget() const;
  float Along(BPoint point) const;
  float TrackLength() const;
  float ThumbLength() const;
  void DrawArrow(BRect frame, bool increment);

  BView* fTarget;
  float fMin;
  float fMax;
  float fValue;
  float fProportion = 0;
  float fSmallStep = 1;
  float fLargeStep = 10;
  orientation fOrientation;
  // Dragging the thumb: the pointer's offset into the thumb, or < 0.
  float fDragOffset = -1;
};
