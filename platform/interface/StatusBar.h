#pragma once

#include "platform/interface/View.h"

#include <string>

// A progress bar under a line of text: the label and the text on the left,
// the trailing text and the trailing label on the right.
class BStatusBar : public BView {
public:
  BStatusBar(BRect frame, const char* name, const char* label = nullptr,
             const char* trailingLabel = nullptr);
  virtual ~BStatusBar();

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void GetPreferredSize(float* width, float* height) override;

  // Adds delta to the value (kept within 0 and the maximum); a NULL text
  // leaves that text as it is.
  virtual void Update(float delta, const char* text = nullptr, const char* trailingText = nullptr);
  virtual void SetTo(float value, const char* text = nullptr, const char* trailingText = nullptr);
  // Value 0, maximum 100, texts cleared, labels replaced.
  virtual void Reset(const char* label = nullptr, const char* trailingLabel = nullptr);
  virtual void SetText(const char* text);
  virtual void SetTrailingText(const char* text);
  virtual void SetMaxValue(float max);
  virtual void SetBarColor(rgb_color color);
  virtual void SetBarHeight(float height);

  float CurrentValue() const { return fValue; }
  float MaxValue() const { return fMax; }
  rgb_color BarColor() const { return fBarColor; }
  float BarHeight() const { return fBarHeight; }
  const char* Text() const { return fText.c_str(); }
  const char* TrailingText() const { return fTrailingText.c_str(); }
  const char* Label() const { return fLabel.c_str(); }
  const char* TrailingLabel() const { return fTrailingLabel.c_str(); }

  // The bar's outline and the filled part of it, in the view's coordinates.
  BRect BarFrame() const;
  BRect FilledFrame() const;

private:
  void SetValue(float value);
  void DrawTexts();

  std::string fLabel;
  std::string fTrailingLabel;
  std::string fText;
  std::string fTrailingText;
  float fValue = 0;
  float fMax = 100;
  rgb_color fBarColor;
  float fBarHeight;
};
