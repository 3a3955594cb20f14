#pragma once

#include "platform/interface/View.h"

#include <string>

// A line of text in the view's font, high colour over the view colour.
class BStringView : public BView {
public:
  BStringView(BRect frame, const char* name, const char* text,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
  virtual ~BStringView();

  void SetText(const char* text);
  const char* Text() const { return fText.c_str(); }
  void SetAlignment(alignment flag);
  alignment Alignment() const { return fAlign; }

  void Draw(BRect updateRect) override;
  void AttachedToWindow() override;
  void GetPreferredSize(float* width, float* height) override;

private:
  std::string fText;
  alignment fAlign = B_ALIGN_LEFT;
};
