#pragma once

#include "platform/interface/View.h"

#include <string>
#include <vector>

// A box of text over the 3-D view: a line per row, a tab parts the row
// into a left column and a right one. It hides the view under it while
// shown and is sized to its text, within its parent.
class TextOverlay : public BView {
public:
  TextOverlay(const char* name);
  virtual ~TextOverlay();

  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;

  // With the window locked; resizes the box to fit.
  void SetLines(const std::vector<std::string>& lines);
  const std::vector<std::string>& Lines() const { return fLines; }

private:
  std::vector<std::string> fLines;
  float fColumn = 0;
};
