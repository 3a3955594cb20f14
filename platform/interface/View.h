#pragma once

#include "platform/app/Handler.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/graphics/Rect.h"
#include "platform/interface/Font.h"

#include <memory>
#include <vector>

class BPicture;
class BScrollBar;
class BWindow;
namespace platform {
struct PictureOp;
class ClipRegion;
}  // namespace platform

// A rectangle of a window that draws itself and takes the input aimed at it.
// Drawing goes into the window's framebuffer, clipped to the view's visible
// part (children excluded), and is presented when the window next flushes.
// Call with the window locked, or from the window's thread.
class BView : public BHandler {
public:
  BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
  virtual ~BView();

  virtual void AttachedToWindow();
  virtual void AllAttached();
  virtual void DetachedFromWindow();
  virtual void AllDetached();
  virtual void Draw(BRect updateRect);
  virtual void MouseDown(BPoint where);
  virtual void MouseUp(BPoint where);
  virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
  virtual void KeyDown(const char* bytes, int32 numBytes);
  virtual void KeyUp(const char* bytes, int32 numBytes);
  virtual void FrameMoved(BPoint newPosition);
  virtual void FrameResized(float newWidth, float newHeight);
  virtual void WindowActivated(bool active);
  virtual void MakeFocus(bool focus = true);
  void MessageReceived(BMessage* message) override;
  virtual void GetPreferredSize(float* width, float* height);
  virtual void ResizeToPreferred();
  virtual void ScrollTo(BPoint where);
  void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
  void ScrollBy(float dx, float dy);
  virtual void SetViewColor(rgb_color color);
  void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255)
  {
    SetViewColor(make_color(r, g, b, a));
  }
  virtual void SetHighColor(rgb_color color);
  void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255)
  {
    SetHighColor(make_color(r, g, b, a));
  }
  virtual void SetLowColor(rgb_color color);
  void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255)
  {
    SetLowColor(make_color(r, g, b, a));
  }
  virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
  virtual void SetFlags(uint32 flags);
  virtual void SetResizingMode(uint32 mode);
  virtual void Show();
  virtual void Hide();

  // Tree.
  void AddChild(BView* child, BView* before = nullptr);
  bool RemoveChild(BView* child);
  bool RemoveSelf();
  int32 CountChildren() const { return int32(fChildren.size()); }
  BView* ChildAt(int32 index) const;
  BView* NextSibling() const;
  BView* PreviousSibling() const;
  // NULL for a view added to the window itself.
  BView* Parent() const;
  BWindow* Window() const { return fWindow; }
  // This view or a descendant with that name.
  BView* FindView(const char* name) const;
  // The bar of that orientation that scrolls this view (the latest one
  // given it as target), or NULL.
  BScrollBar* ScrollBar(orientation direction) const;

  // Geometry: the frame is in the parent's coordinates, the bounds in the
  // view's own (scrolled) ones.
  BRect Frame() const { return fFrame; }
  BRect Bounds() const;
  void MoveBy(float dx, float dy);
  void MoveTo(BPoint where);
  void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
  void ResizeBy(float dw, float dh);
  void ResizeTo(float width, float height);
  BPoint ConvertToParent(BPoint point) const;
  BRect ConvertToParent(BRect rect) const;
  BPoint ConvertFromParent(BPoint point) const;
  BRect ConvertFromParent(BRect rect) const;
  BPoint ConvertToWindow(BPoint point) const;
  BRect ConvertToWindow(BRect rect) const;
  BPoint ConvertFromWindow(BPoint point) const;
  BRect ConvertFromWindow(BRect rect) const;
  void ConvertToScreen(BPoint* point) const;
  BPoint ConvertToScreen(BPoint point) const;
  void ConvertToScreen(BRect* rect) const;
  BRect ConvertToScreen(BRect rect) const;
  void ConvertFromScreen(BPoint* point) const;
  BPoint ConvertFromScreen(BPoint point) const;
  void ConvertFromScreen(BRect* rect) const;
  BRect ConvertFromScreen(BRect rect) const;

  uint32 ResizingMode() const { return fResizingMode; }
  uint32 Flags() const { return fFlags; }
  bool IsHidden() const;
  bool IsFocus() const;

  // Drawing state.
  rgb_color ViewColor() const { return fViewColor; }
  rgb_color HighColor() const { return fState.high; }
  rgb_color LowColor() const { return fState.low; }
  void SetDrawingMode(drawing_mode mode);
  drawing_mode DrawingMode() const { return fState.mode; }
  void SetPenSize(float size);
  float PenSize() const { return fState.penSize; }
  void MovePenTo(BPoint where);
  void MovePenTo(float x, float y) { MovePenTo(BPoint(x, y)); }
  void MovePenBy(float dx, float dy);
  BPoint PenLocation() const { return fState.pen; }
  void GetFont(BFont* font) const;
  void SetFontSize(float size);
  float StringWidth(const char* string) const;
  float StringWidth(const char* string, int32 length) const;
  void GetFontHeight(font_height* height) const;
  void PushState();
  void PopState();

  // Drawing.
  void StrokeLine(BPoint start, BPoint end, pattern p = B_SOLID_HIGH);
  void StrokeLine(BPoint end, pattern p = B_SOLID_HIGH);
  void StrokeRect(BRect rect, pattern p = B_SOLID_HIGH);
  void FillRect(BRect rect, pattern p = B_SOLID_HIGH);
  void InvertRect(BRect rect);
  void StrokeTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p = B_SOLID_HIGH);
  void FillTriangle(BPoint p1, BPoint p2, BPoint p3, pattern p = B_SOLID_HIGH);
  void StrokeEllipse(BRect rect, pattern p = B_SOLID_HIGH);
  void FillEllipse(BRect rect, pattern p = B_SOLID_HIGH);
  // The baseline starts at the point; the pen ends after the string.
  void DrawString(const char* string, BPoint where);
  void DrawString(const char* string, int32 length, BPoint where);
  void DrawString(const char* string);
  void BeginLineArray(int32 count);
  void AddLine(BPoint start, BPoint end, rgb_color color);
  void EndLineArray();

  // Pictures: between BeginPicture and EndPicture drawing is recorded, not
  // shown. DrawPicture replays at a point (the picture's origin).
  void BeginPicture(BPicture* picture);
  BPicture* EndPicture();
  void DrawPicture(const BPicture* picture);
  void DrawPicture(const BPicture* picture, BPoint where);

  void Invalidate(BRect rect);
  void Invalidate();
  void Sync() const {}
  void Flush() const;

  // Pointer state as last seen by the window; buttons 0 when none is held.
  void GetMouse(BPoint* location, uint32* buttons, bool checkQueue = true);
  status_t SetMouseEventMask(uint32 mask, uint32 options = 0);

protected:
  // Copies an image (0xAARRGGBB) to the view's top left corner, clipped to
  // what of the view is visible; rows run upwards when bottomUp is set.
  void DrawPixels(const uint32* pixels, int32 width, int32 height, bool bottomUp);

private:
  friend class BWindow;
  friend class BPicture;
  friend class BScrollBar;

  struct DrawState {
    rgb_color high;
    rgb_color low;
    drawing_mode mode;
    float penSize;
    BPoint pen;
    BFont font;
  };

  void Apply(const platform::PictureOp& op);
  void Execute(const platform::PictureOp& op);
  void Replay(const BPicture* picture, BPoint origin);
  void Attach(BWindow* window);
  void Detach();
  void CallAllAttached();
  void CallAllDetached();
  void ParentResized(float dw, float dh);
  void SetFrame(BRect frame);
  void InvalidateFrame();
  BPoint OriginInWindow() const;
  void VisibleRegion(platform::ClipRegion* region) const;
  void DrawTree(const platform::ClipRegion& dirty);
  BView* ViewAt(BPoint windowPoint);

  BView* fParent = nullptr;
  BWindow* fWindow = nullptr;
  std::vector<BView*> fChildren;
  BRect fFrame;
  BPoint fScroll;
  uint32 fResizingMode;
  uint32 fFlags;
  rgb_color fViewColor;
  DrawState fState;
  std::vector<DrawState> fStateStack;
  int32 fHideLevel = 0;
  BPicture* fPicture = nullptr;
  std::unique_ptr<std::vector<platform::PictureOp>> fLineArray;
  uint32 fEventMask = 0;
  std::vector<BScrollBar*> fScrollBars;
};
