/*
 * Ties a view to an offscreen GL context. Callers render between LockGL and UnlockGL; SwapBuffers
 * then reads the frame into fFrameCopy and paints it, and Draw paints that copy again without GL.
 * Constructor and FrameResized both size the context to the view times fDisplayScale.
 */
#include "platform/opengl/GLView.h"

#include "platform/display/DisplayScale.h"
#include "platform/opengl/GLContext.h"

#include <vector>

BGLView::BGLView(BRect frame, const char* name, uint32 resizingMode, uint32 mode, uint32 options)
    : BView(frame, name, resizingMode, mode),
      fDisplayScale(platform::display_scale()),
      fContext(std::make_unique<platform::GLContext>((frame.IntegerWidth() + 1) * fDisplayScale,
                                                     (frame.IntegerHeight() + 1) * fDisplayScale,
                                                     options))
{
  // The frame is all GL: erasing it first would only flicker.
  SetViewColor(B_TRANSPARENT_COLOR);
}

BGLView::~BGLView() = default;

void BGLView::LockGL()
{
  fContext->Lock();
}

void BGLView::UnlockGL()
{
  fContext->Unlock();
}

void BGLView::SwapBuffers()
{
  fContext->Lock();
  int32 width;
  int32 height;
  // Read under the lock, which nests if the caller holds it already; painting below needs only the
  // copy.
  bool read = fContext->ReadPixels(&fFrameCopy, &width, &height);
  fContext->Unlock();
  if (read) {
    fFrameWidth = width;
    fFrameHeight = height;
    DrawPixels(fFrameCopy.data(), width, height, true);
  }
}

void BGLView::SwapBuffers(bool)
{
  SwapBuffers();
}

void BGLView::GetFrameSize(int32* width, int32* height) const
{
  *width = fFrameWidth;
  *height = fFrameHeight;
}

void BGLView::AttachedToWindow()
{
  BView::AttachedToWindow();
}

void BGLView::DetachedFromWindow()
{
  BView::DetachedFromWindow();
}

void BGLView::FrameResized(float newWidth, float newHeight)
{
  fContext->Lock();
  // A width is the distance between edge pixels, hence the + 1: 79 means 80 pixels, or 160 at
  // display scale 2.
  fContext->Resize((int32(newWidth) + 1) * fDisplayScale, (int32(newHeight) + 1) * fDisplayScale);
  fContext->Unlock();
  BView::FrameResized(newWidth, newHeight);
}

// Without a Draw of its own the view shows its last frame again.
void BGLView::Draw(BRect)
{
  if (!fFrameCopy.empty())
    DrawPixels(fFrameCopy.data(), fFrameWidth, fFrameHeight, true);
}

void BGLView::MessageReceived(BMessage* message)
{
  BView::MessageReceived(message);
}

status_t BGLView::InitCheck() const
{
  return fContext->InitCheck();
}

int32 BGLView::Samples() const
{
  fContext->Lock();
  int32 samples = fContext->Samples();
  fContext->Unlock();
  return samples;
}

void BGLView::SetMultisampled(bool multisampled)
{
  fContext->SetMultisampled(multisampled);
}

int32 BGLView::PixelScale() const
{
  // The factors multiply: multisampled at display scale 2, each view pixel is 4 pixels along each
  // side.
  return fContext->Scale() * fDisplayScale;
}
