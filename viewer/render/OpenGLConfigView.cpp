/*
 * Builds a fixed two-column panel of check boxes and pop-up menus and converts between their state
 * and the values of a render mode record. SetModes goes from record to controls, and the getters
 * go from controls back to mode constants, reading the widgets afresh at each call. Both
 * directions find a child by its view name and, for menus, an item by its place or label, so the
 * name tables, the constructor and the getters must agree. The constructor adds the children
 * first, then adjusts the layout, disables the controls until a record arrives, and shrinks the
 * panel to fit.
 */
#include "viewer/render/OpenGLConfigView.h"

#include "platform/app/Message.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"
#include "viewer/render/RenderModes.h"
#include "viewer/render/ViewerMessages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Mark picks an item by its position, so the order here must follow the mode constants counting up
// from kDots. The getters compare the label text, so rewording an item means changing them too.
const char* const kFrontItems[] = {"dots", "lines", "filled", nullptr};
// There is no "dots" entry, which is why the index for back faces counts from kLines.
const char* const kBackItems[] = {"lines", "filled", nullptr};
const char* const kCullingItems[] = {"off", "clockwise faces", "counter-clockwise faces", nullptr};
// These are view names, not the visible labels, and must match those given to AddCheckBox.
// SetModes walks the list up to the nullptr.
const char* const kCheckBoxes[] = {"projection", "shading",     "zbuffer",    "lighting", "local",
                                   "2 sides",    "transparent", "background", "simplify", nullptr};
const char* const kMenuFields[] = {"render front", "render back", "culling", nullptr};

// A null label, from a menu without a marked item, matches nothing, so the getters fall through to
// their last choice.
bool is(const char* label, const char* expected)
{
  return label != nullptr && std::strcmp(label, expected) == 0;
}

}  // namespace

OpenGLConfigView::OpenGLConfigView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), modes(nullptr)
{
  SetViewColor(200, 200, 200);
  BMessage message(RENDER_MODE_CHANGED);
  // The field has to exist before group can replace its value; the 0 is a placeholder.
  message.AddInt32(kRenderModeField, 0);
  // Each call returns a new heap copy, because each control takes ownership of its message.
  auto group = [&message](int32 mode) {
    message.ReplaceInt32(kRenderModeField, mode);
    return new BMessage(message);
  };

  BRect r(0, 0, 139, 15);
  AddCheckBox(r, "projection", "perspective", group(RenderModes::kProjectionGroup));
  // Height() is bottom minus top, here 15, so rows lie 19 apart, with tops at 0, 19, 38 and 57.
  // The two indented boxes follow without the gap, at 72 and 87.
  r.OffsetBy(0, r.Height() + 4);
  AddCheckBox(r, "shading", "smooth shading", group(RenderModes::kShadingGroup));
  r.OffsetBy(0, r.Height() + 4);
  AddCheckBox(r, "zbuffer", "zbuffer", group(RenderModes::kZBufferGroup));
  r.OffsetBy(0, r.Height() + 4);
  AddCheckBox(r, "lighting", "lighting", group(RenderModes::kLightingGroup));
  // "local" and "2 sides" belong to lighting: indented, and its group code.
  r.OffsetBy(20, r.Height());
  AddCheckBox(r, "local", "local viewer", group(RenderModes::kLightingGroup));
  r.OffsetBy(0, r.Height());
  AddCheckBox(r, "2 sides", "two sides", group(RenderModes::kLightingGroup));

  r.Set(0, 0, 139, 15);
  // The second column starts at 139 + 5 = 144.
  r.OffsetBy(r.Width() + 5, 0);
  AddCheckBox(r, "transparent", "transparent", group(RenderModes::kTransparencyGroup));

  r.OffsetBy(0, r.Height() + 4);
  AddMenuField(r, "render front", "front faces:", "front faces popup", kFrontItems,
               group(RenderModes::kFrontFacesGroup));
  r.OffsetBy(0, r.Height() + 4);
  AddMenuField(r, "render back", "back faces:", "back faces popup", kBackItems,
               group(RenderModes::kBackFacesGroup));
  r.OffsetBy(0, r.Height() + 4);
  AddMenuField(r, "culling", "culling:", "culling popup", kCullingItems,
               group(RenderModes::kCullingGroup));
  // Both sit in the row at 57, so the menu field can only grow left into space the check box gives
  // up.
  WidenToLongestItem("culling", "lighting");
  // Beside "two sides", in the room the second column leaves.
  AddCheckBox(BRect(164, 87, 283, 102), "background", "plain backdrop",
              group(RenderModes::kBackgroundGroup));
  // Above it, beside "local viewer".
  AddCheckBox(BRect(164, 72, 283, 87), "simplify", "simplify moves",
              group(RenderModes::kSimplifyGroup));

  // Must follow the last AddCheckBox and AddMenuField, since a child not yet added would not be
  // found and would stay enabled.
  SetModes(nullptr);
  ResizeToChildren();
}

OpenGLConfigView::~OpenGLConfigView() = default;

void OpenGLConfigView::AddCheckBox(BRect frame, const char* name, const char* label,
                                   BMessage* message)
{
  AddChild(new BCheckBox(frame, name, label, message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                         B_WILL_DRAW | B_NAVIGABLE));
}

// Every item carries its own copy of the group's message; the receiver asks
// the panel which item is marked.
void OpenGLConfigView::AddMenuField(BRect frame, const char* name, const char* label,
                                    const char* menuName, const char* const* items,
                                    BMessage* message)
{
  // Radio mode keeps at most one item marked, which MarkedLabel relies on; the second flag shows
  // the marked item's label in the field.
  BPopUpMenu* menu = new BPopUpMenu(menuName, true, true, B_ITEMS_IN_COLUMN);
  for (int32 i = 0; items[i] != nullptr; i++) {
    BMenuItem* item = new BMenuItem(items[i], new BMessage(*message));
    menu->AddItem(item);
    // A mark from the start gives the getters a label to read even before a record is set.
    if (i == 0)
      item->SetMarked(true);
  }
  // The items hold copies, so the template passed in is freed here.
  delete message;
  BMenuField* field =
      new BMenuField(frame, name, label, menu, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
  field->SetAlignment(B_ALIGN_RIGHT);
  AddChild(field);
}

// A field too narrow for its longest item grows to the left, its label
// taking no more than its own width, and the check box beside it shrinks
// to its text, so that every choice shows whole.
void OpenGLConfigView::WidenToLongestItem(const char* fieldName, const char* besideName)
{
  auto* field = dynamic_cast<BMenuField*>(FindView(fieldName));
  if (field == nullptr)
    return;
  // Kept so that the label column can be put back if the field turns out wide enough.
  float divider = field->Divider();
  field->SetDivider(std::min(divider, std::ceil(field->StringWidth(field->Label())) + 6));
  float width;
  float height;
  field->GetPreferredSize(&width, &height);
  // For example, a preferred width of 160.2 in a field 139 wide gives 161 - 139 = 22. The field
  // then moves left by 22 and widens by 22, leaving its right edge in place.
  float grow = std::ceil(width) - field->Bounds().Width();
  if (grow <= 0) {
    field->SetDivider(divider);
    return;
  }
  field->MoveBy(-grow, 0);
  field->ResizeBy(grow, 0);
  if (BView* beside = FindView(besideName)) {
    float besideWidth;
    beside->GetPreferredSize(&besideWidth, &height);
    // The minimum lets the box shrink but never widen.
    beside->ResizeTo(std::min(beside->Bounds().Width(), std::ceil(besideWidth)),
                     beside->Bounds().Height());
  }
}

void OpenGLConfigView::ResizeToChildren()
{
  if (CountChildren() == 0)
    return;
  // Starting from a real child's frame keeps an arbitrary initial rectangle out of the union.
  BRect all = ChildAt(0)->Frame();
  for (int32 i = 1; i < CountChildren(); i++)
    all = all | ChildAt(i)->Frame();
  // The size is the union's extent, which reaches the far edges because the first column starts at
  // 0, 0. Frames as laid out above, ending at 283 and 102, give 283 by 102.
  ResizeTo(all.Width(), all.Height());
}

void OpenGLConfigView::SetModes(RenderModes* newModes)
{
  // The pointer is kept, not a copy, and the record stays the caller's.
  modes = newModes;
  if (modes == nullptr) {
    // Check boxes are cleared as well as disabled, while the menus below keep their marks.
    for (int32 i = 0; kCheckBoxes[i] != nullptr; i++)
      SetCheck(kCheckBoxes[i], false, false);
    for (int32 i = 0; kMenuFields[i] != nullptr; i++) {
      if (BMenu* menu = Menu(kMenuFields[i]))
        menu->SetEnabled(false);
    }
    return;
  }
  // The bit means off, so the box shows its inverse. With kLightingOff and kLocalViewer set,
  // "lighting" is unchecked and "local" is checked but disabled; GetLighting then returns the same
  // two bits.
  bool lightingOn = (modes->lighting & RenderModes::kLightingOff) == 0;
  SetCheck("projection", modes->projection == RenderModes::kPerspective, true);
  SetCheck("shading", modes->shading == RenderModes::kSmooth, true);
  SetCheck("zbuffer", modes->zBuffer == RenderModes::kZBufferOn, true);
  SetCheck("lighting", lightingOn, true);
  SetCheck("local", (modes->lighting & RenderModes::kLocalViewer) != 0, lightingOn);
  SetCheck("2 sides", (modes->lighting & RenderModes::kTwoSides) != 0, lightingOn);
  SetCheck("transparent", modes->transparency != RenderModes::kTransparencyOff, true);
  SetCheck("simplify", modes->simplify != RenderModes::kSimplifyOff, true);
  // Enabled without a value, because the record holds none for the backdrop; the 3-D view follows
  // with SetPlainBackground.
  if (BControl* control = Control("background"))
    control->SetEnabled(true);
  // Subtracting the first item's constant turns a mode into a menu position: kDots gives 0,
  // "dots". This needs consecutive constants in the order of the table.
  Mark("render front", modes->frontFaces - RenderModes::kDots);
  Mark("render back", modes->backFaces - RenderModes::kLines);
  Mark("culling", modes->culling - RenderModes::kCullOff);
  for (int32 i = 0; kMenuFields[i] != nullptr; i++) {
    if (BMenu* menu = Menu(kMenuFields[i]))
      menu->SetEnabled(true);
  }
}

void OpenGLConfigView::DisableTransparent()
{
  // Call this after SetModes, which enables the box again. GetTransparency still reports the mark.
  if (BControl* control = Control("transparent"))
    control->SetEnabled(false);
}

void OpenGLConfigView::SetPlainBackground(bool plain)
{
  if (BControl* control = Control("background"))
    control->SetValue(plain ? B_CONTROL_ON : B_CONTROL_OFF);
}

bool OpenGLConfigView::GetPlainBackground()
{
  return Checked("background") == B_CONTROL_ON;
}

int32 OpenGLConfigView::GetSimplify()
{
  return Checked("simplify") == B_CONTROL_ON ? RenderModes::kSimplifyOn : RenderModes::kSimplifyOff;
}

int32 OpenGLConfigView::GetProjection()
{
  return Checked("projection") == B_CONTROL_ON ? RenderModes::kPerspective
                                               : RenderModes::kOrthographic;
}

int32 OpenGLConfigView::GetShading()
{
  return Checked("shading") == B_CONTROL_ON ? RenderModes::kSmooth : RenderModes::kFlat;
}

int32 OpenGLConfigView::GetZBuffer()
{
  return Checked("zbuffer") == B_CONTROL_ON ? RenderModes::kZBufferOn : RenderModes::kZBufferOff;
}

// "local" and "2 sides" count even while disabled.
int32 OpenGLConfigView::GetLighting()
{
  // The bits are gathered independently: lighting on with just "local" checked gives kLocalViewer
  // alone.
  int32 bits = 0;
  if (Checked("lighting") == B_CONTROL_OFF)
    bits |= RenderModes::kLightingOff;
  if (Checked("local") == B_CONTROL_ON)
    bits |= RenderModes::kLocalViewer;
  if (Checked("2 sides") == B_CONTROL_ON)
    bits |= RenderModes::kTwoSides;
  return bits;
}

int32 OpenGLConfigView::GetTransparency()
{
  return Checked("transparent") == B_CONTROL_ON ? RenderModes::kTransparencyOn
                                                : RenderModes::kTransparencyOff;
}

int32 OpenGLConfigView::GetFrontFaces()
{
  const char* label = MarkedLabel("render front");
  if (is(label, "dots"))
    return RenderModes::kDots;
  // Anything but "dots" or "lines", including no mark, counts as filled.
  return is(label, "lines") ? RenderModes::kLines : RenderModes::kFilled;
}

int32 OpenGLConfigView::GetBackFaces()
{
  return is(MarkedLabel("render back"), "lines") ? RenderModes::kLines : RenderModes::kFilled;
}

int32 OpenGLConfigView::GetCulling()
{
  const char* label = MarkedLabel("culling");
  if (is(label, "off"))
    return RenderModes::kCullOff;
  // The last case covers "counter-clockwise faces" and also a missing mark.
  return is(label, "clockwise faces") ? RenderModes::kCullClockwise
                                      : RenderModes::kCullCounterClockwise;
}

BControl* OpenGLConfigView::Control(const char* name) const
{
  // A missing child and one that is not a BControl both give null, so callers test the result
  // once.
  return dynamic_cast<BControl*>(FindView(name));
}

BMenu* OpenGLConfigView::Menu(const char* fieldName) const
{
  BMenuField* field = dynamic_cast<BMenuField*>(FindView(fieldName));
  return field != nullptr ? field->Menu() : nullptr;
}

int32 OpenGLConfigView::Checked(const char* name) const
{
  BControl* control = Control(name);
  // A missing control reads as off, so the getters need no check of their own.
  return control != nullptr ? control->Value() : B_CONTROL_OFF;
}

const char* OpenGLConfigView::MarkedLabel(const char* fieldName) const
{
  BMenu* menu = Menu(fieldName);
  BMenuItem* item = menu != nullptr ? menu->FindMarked() : nullptr;
  // The text belongs to the menu item; compare it at once rather than keeping the pointer.
  return item != nullptr ? item->Label() : nullptr;
}

void OpenGLConfigView::SetCheck(const char* name, bool checked, bool enabled)
{
  if (BControl* control = Control(name)) {
    control->SetValue(checked ? B_CONTROL_ON : B_CONTROL_OFF);
    control->SetEnabled(enabled);
  }
}

// A value that names no item keeps the previous mark.
void OpenGLConfigView::Mark(const char* fieldName, int32 index)
{
  BMenu* menu = Menu(fieldName);
  // The index comes straight from the record, and a mode below the menu's first constant makes it
  // negative.
  if (menu == nullptr || index < 0 || index >= menu->CountItems())
    return;
  // Radio mode clears the previous mark.
  menu->ItemAt(index)->SetMarked(true);
}
