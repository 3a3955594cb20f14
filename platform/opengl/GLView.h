#pragma once

#include "platform/interface/View.h"

#include <memory>
#include <vector>

namespace platform {
class GLContext;
}

// GL options of BGLView.
enum {
  BGL_RGB = 0,
  BGL_INDEX = 1,
  BGL_SINGLE = 0,
  BGL_DOUBLE = 2,
  BGL_ACCUM = 4,
  BGL_ALPHA = 8,
  BGL_DEPTH = 16,
  BGL_STENCIL = 32,
  // Four samples a pixel (smooth edges), where the driver can.
  BGL_MULTISAMPLE = 64,
};

// A view drawn with OpenGL (compatibility profile, so the fixed-function
// calls work). It renders offscreen through EGL; SwapBuffers copies the frame
// into the window. The context exists from construction on, so GL may be
// queried before the view is attached, under LockGL.
class BGLView : public BView {
public:
  BGLView(BRect frame, const char* name, uint32 resizingMode, uint32 mode, uint32 options);
  virtual ~BGLView();

  // Makes the context current on the calling thread; nests. Each view has
  // its own lock, so several views may render at once.
  void LockGL();
  void UnlockGL();
  // Call with the GL locked and the window locked (or from its thread).
  void SwapBuffers();
  void SwapBuffers(bool vSync);
  // The size in pixels of the frame last swapped; 0 x 0 before the first.
  void GetFrameSize(int32* width, int32* height) const;

  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void FrameResized(float newWidth, float newHeight) override;
  void Draw(BRect updateRect) override;
  void MessageReceived(BMessage* message) override;

  // The context's status: B_OK, or why it could not be made.
  status_t InitCheck() const;
  // Samples a pixel of the frame; 0 when it is not multisampled.
  int32 Samples() const;
  // With the GL locked: whether what is drawn from now on is multisampled,
  // where BGL_MULTISAMPLE asked for it; and how many pixels it then draws a
  // pixel of the view along each side (the viewport, lines and points are
  // that much larger).
  void SetMultisampled(bool multisampled);
  int32 PixelScale() const;
  // Display pixels per pixel of the view: the frame is that much larger.
  int32 DisplayScale() const { return fDisplayScale; }

private:
  // The frame is drawn in display pixels.
  int32 fDisplayScale;
  std::unique_ptr<platform::GLContext> fContext;
  // The last frame swapped, bottom row first, to redraw without GL.
  std::vector<uint32> fFrameCopy;
  int32 fFrameWidth = 0;
  int32 fFrameHeight = 0;
};
