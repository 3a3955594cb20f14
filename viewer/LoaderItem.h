#pragma once

#include "viewer/ButtonPictures.h"
#include "viewer/lists/LovItem.h"

class BPictureButton;
class BStatusBar;
class BStringView;
class LoadJob;
struct LoadState;

// A row of the load window: shows a load (its file, its progress, the speed
// and the time left) and sends the play and stop buttons' messages for it.
// It does not own the load, which outlives the row.
class LoaderItem : public LovItem {
public:
  // The status bar's height, in pixels.
  static constexpr float kBarHeight = 8;

  LoaderItem(LoadJob* job, uint32 resizingMode, uint32 flags);
  virtual ~LoaderItem();

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void SetViewColor(rgb_color colour) override;
  using BView::SetViewColor;
  // The faces of the play and stop buttons; the buttons copy them.
  void SetButtonPictures(const ButtonPictures::Set& pictures);

  LoadJob* Job() const { return fJob; }
  // Shows what changed in the load since it was last shown; with the
  // window locked.
  void Refresh();

private:
  void BuildControls(const char* name);
  void ShowButtons(const LoadState& state);
  void ShowProgress(const LoadState& state);
  void ShowFailure(const LoadState& state);
  void DrawRate(bool erase);

  BStringView* label = nullptr;
  BPictureButton* playButton = nullptr;
  BPictureButton* stopButton = nullptr;
  BStatusBar* statusBar = nullptr;
  BRect timeArea;
  bool loadingPhase = true;
  char timeText[32];
  char rateText[32];
  char barText[48];

  LoadJob* fJob;
  // What of the load the row shows already.
  int64 fVersion = -1;
  int64 fReports = 0;
  int32 fProcessingStarts = 0;
  bool fFailureShown = false;
};
