/*
 * Shows a label and, right of fDivider, a button with the text of the menu it owns. A click or an
 * opening key ends in MouseDown, which blocks in the menu's Track and then invokes the chosen
 * item. Drawing, hit testing and placing the menu share MenuFrame, so moving the divider moves
 * them together.
 */
#include "platform/interface/MenuField.h"

#include "platform/interface/ControlLook.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/Window.h"

#include <algorithm>
#include <cmath>

namespace {

const float kLabelGap = 4;
const float kTextInset = 5;
const float kArrowWidth = 12;

}  // namespace

// The divider's initial value reads fLabel, which works because fLabel is declared before
// fDivider. A label in a field 101 wide puts the divider at 50; without a label it is 0 and the
// button fills the field.
BMenuField::BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
                       uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags),
      fLabel(label != nullptr ? label : ""),
      fMenu(menu),
      fDivider(fLabel.empty() ? 0 : std::floor(Bounds().Width() / 2))
{
  if (fMenu != nullptr)
    fMenu->SetOwner(this);
}

BMenuField::~BMenuField()
{
  // The menu must have been allocated with new and must not be deleted elsewhere while the field
  // holds it.
  delete fMenu;
}

void BMenuField::AttachedToWindow()
{
  rgb_color panel =
      Parent() != nullptr ? Parent()->ViewColor() : ui_color(B_PANEL_BACKGROUND_COLOR);
  // Takes the parent's colour so the label part blends into its surroundings; Draw uses it as the
  // panel colour.
  SetViewColor(panel);
  SetLowColor(panel);
}

void BMenuField::SetLabel(const char* label)
{
  fLabel = label != nullptr ? label : "";
  Invalidate();
}

void BMenuField::SetEnabled(bool enabled)
{
  // The state is passed on to the menu, so enabling the field also enables a menu that was
  // disabled directly.
  fEnabled = enabled;
  if (fMenu != nullptr)
    fMenu->SetEnabled(enabled);
  Invalidate();
}

bool BMenuField::IsEnabled() const
{
  return fEnabled && fMenu != nullptr && fMenu->IsEnabled();
}

void BMenuField::SetAlignment(alignment label)
{
  fAlignment = label;
  Invalidate();
}

void BMenuField::SetDivider(float divider)
{
  // Rounded to a whole coordinate and kept inside the field: at a width of 200, 99.6 becomes 100,
  // 250 becomes 200 and -3 becomes 0.
  fDivider = std::clamp(std::round(divider), 0.0f, Bounds().Width());
  Invalidate();
}

BRect BMenuField::MenuFrame() const
{
  BRect bounds = Bounds();
  return BRect(bounds.left + fDivider, bounds.top, bounds.right, bounds.bottom);
}

const char* BMenuField::MenuLabel() const
{
  if (fMenu == nullptr)
    return "";
  // Both conditions are needed: with label-from-marked off, the button keeps showing the menu's
  // name even when an item is marked.
  if (BMenuItem* marked = fMenu->FindMarked(); marked != nullptr && fMenu->IsLabelFromMarked())
    return marked->Label();
  return fMenu->Name() != nullptr ? fMenu->Name() : "";
}

void BMenuField::Draw(BRect)
{
  bool enabled = IsEnabled();
  rgb_color panel = ViewColor();
  BRect bounds = Bounds();
  float baseline = platform::centred_baseline(this, bounds);
  SetLowColor(panel);
  SetHighColor(platform::label_color(enabled, panel));
  // A divider of 4 or less leaves no room beside the gap, so the label is skipped.
  if (!fLabel.empty() && fDivider > kLabelGap) {
    float room = fDivider - kLabelGap;
    std::string label = platform::fit_text(this, fLabel.c_str(), room);
    float width = StringWidth(label.c_str());
    float x = bounds.left;
    // With the divider at 100 the room is 96; a label 40 wide then starts 56 from the left edge
    // when right aligned and 28 when centred.
    if (fAlignment == B_ALIGN_RIGHT)
      x = bounds.left + room - width;
    else if (fAlignment == B_ALIGN_CENTER)
      x = bounds.left + std::floor((room - width) / 2);
    DrawString(label.c_str(), BPoint(x, baseline));
  }
  BRect button = MenuFrame();
  rgb_color face = enabled ? ui_color(B_MENU_BACKGROUND_COLOR) : panel;
  platform::draw_bevel(this, button, true, face);
  SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
  StrokeLine(button.LeftBottom(), button.RightBottom());
  StrokeLine(button.RightTop(), button.RightBottom());
  // A button 120 wide leaves 120 - 5 - 12 = 103 for the text, so a long label is fitted before it
  // reaches the arrow.
  float textRoom = button.Width() - kTextInset - kArrowWidth;
  std::string text = platform::fit_text(this, MenuLabel(), textRoom);
  SetLowColor(face);
  SetHighColor(platform::label_color(enabled, face));
  DrawString(text.c_str(), BPoint(button.left + kTextInset, baseline));
  BRect arrow(button.right - kArrowWidth, button.top, button.right - 2, button.bottom);
  platform::draw_down_arrow(this, arrow, platform::label_color(enabled, face));
  if (platform::shows_focus(this) && enabled)
    platform::draw_focus_line(this, button.left + kTextInset, StringWidth(text.c_str()), baseline);
}

// Opens the menu under the button. The window's thread waits here until
// the menu closes.
void BMenuField::MouseDown(BPoint where)
{
  if (!IsEnabled() || !MenuFrame().Contains(where) || Window() == nullptr)
    return;
  // Set at each opening, before any item can be invoked, so it names the window the field is in
  // now.
  fMenu->SetDefaultTarget(BMessenger(Window()));
  BPoint below = ConvertToScreen(MenuFrame().LeftBottom() + BPoint(0, 1));
  if (BMenuItem* item = fMenu->Track(below))
    item->Invoke();
  // Redrawn whether or not something was chosen, since Track may have changed the marked item and
  // so the button's text.
  Invalidate();
}

void BMenuField::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes == 1 && (bytes[0] == B_SPACE || bytes[0] == B_RETURN || bytes[0] == B_DOWN_ARROW)) {
    // A point just inside the button passes MouseDown's hit test, so the keyboard takes the same
    // path and the same enabled checks as a click.
    MouseDown(MenuFrame().LeftTop() + BPoint(1, 1));
    return;
  }
  BView::KeyDown(bytes, numBytes);
}

void BMenuField::GetPreferredSize(float* width, float* height)
{
  float widest = 0;
  if (fMenu != nullptr) {
    for (int32 i = 0; i < fMenu->CountItems(); i++)
      widest = std::max(widest, StringWidth(fMenu->ItemAt(i)->Label()));
  }
  // Measures the widest item instead of the current one, so the preferred width does not depend on
  // the choice. With the divider at 50 and a widest label of 60.3 it is 50 + 5 + 61 + 12 + 2 =
  // 130.
  if (width != nullptr)
    *width = fDivider + kTextInset + std::ceil(widest) + kArrowWidth + 2;
  if (height != nullptr)
    *height = platform::line_height(this) + 5;
}
