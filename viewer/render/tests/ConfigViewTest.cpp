/*
 * Checks the render options panel both ways: a world's RenderModes record sets the controls, and
 * clicks on the controls change the record. Tables hold the expected children, check boxes and
 * menus, and the tests walk them against the live panel. SetScene brings a record to the controls,
 * while a click travels as a RENDER_MODE_CHANGED message through the window to the view, which
 * reads the panel back. Whatever touches the panel directly runs inside Locked; ClickControl and
 * Choose are called outside it.
 */
#include "RenderTesting.h"

#include "platform/app/Message.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/PopUpMenu.h"
#include "viewer/render/ViewerMessages.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

using M = RenderModes;

// What a child of the panel must be; mode is the group its message carries, and frame is in the
// panel's own coordinates.
struct Child {
  const char* name;
  const char* label;
  int32 mode;
  BRect frame;
};

// In the order the panel holds its children, since entry i is compared with ChildAt(i). Lighting,
// local and 2 sides carry the same group: the message tells which part of the record changed, not
// which box was clicked.
const Child kChildren[] = {
    {"projection", "perspective", M::kProjectionGroup, BRect(0, 0, 139, 15)},
    {"shading", "smooth shading", M::kShadingGroup, BRect(0, 19, 139, 34)},
    {"zbuffer", "zbuffer", M::kZBufferGroup, BRect(0, 38, 139, 53)},
    // "lighting" shrinks to its text, so that the culling field can show
    // "counter-clockwise faces" whole.
    {"lighting", "lighting", M::kLightingGroup, BRect(0, 57, 56, 72)},
    {"local", "local viewer", M::kLightingGroup, BRect(20, 72, 159, 87)},
    {"2 sides", "two sides", M::kLightingGroup, BRect(20, 87, 159, 102)},
    {"transparent", "transparent", M::kTransparencyGroup, BRect(144, 0, 283, 15)},
    {"render front", "front faces:", M::kFrontFacesGroup, BRect(144, 19, 283, 34)},
    {"render back", "back faces:", M::kBackFacesGroup, BRect(144, 38, 283, 53)},
    {"culling", "culling:", M::kCullingGroup, BRect(101, 57, 283, 72)},
    // The backdrop, an option of the view, beside "two sides".
    {"background", "plain backdrop", M::kBackgroundGroup, BRect(164, 87, 283, 102)},
    // Big worlds drawn simplified while they move, above it.
    {"simplify", "simplify moves", M::kSimplifyGroup, BRect(164, 72, 283, 87)},
};

// ARecordSetsEveryControl relies on this order: it takes the first seven, with the two boxes that
// depend on lighting at 4 and 5. The backdrop box is not among them.
const char* const kCheckBoxes[] = {"projection", "shading", "zbuffer",     "lighting",
                                   "local",      "2 sides", "transparent", "simplify"};

struct Menu {
  const char* field;
  const char* popup;
  std::vector<std::string> items;
};

const Menu kMenus[] = {
    {"render front", "front faces popup", {"dots", "lines", "filled"}},
    {"render back", "back faces popup", {"lines", "filled"}},
    {"culling", "culling popup", {"off", "clockwise faces", "counter-clockwise faces"}},
};

// Gives -1 both for a missing message and for one without the field, so either shows up in the
// comparison with the expected group.
int32 mode_of(const BMessage* message)
{
  return message != nullptr ? message->GetInt32("mode", -1) : -1;
}

}  // namespace

class PanelTest : public RenderTest {
protected:
  // Null when no view has the name or the view is of another kind; Field does the same for menu
  // fields.
  BControl* Control(const char* name) { return dynamic_cast<BControl*>(panel->FindView(name)); }
  BMenuField* Field(const char* name) { return dynamic_cast<BMenuField*>(panel->FindView(name)); }
  const char* Marked(const char* field)
  {
    // The field must exist, as it is not tested for null here; with no item marked the empty text
    // is what gets compared.
    BMenuItem* item = Field(field)->Menu()->FindMarked();
    return item != nullptr ? item->Label() : "";
  }
};

TEST_F(PanelTest, TwelveControlsInTwoColumnsEachSendingItsGroupAndThePanelFitsThem)
{
  Locked([&] {
    // The furthest child edges in kChildren are 283 and 102, and the panel is just as large: 347 -
    // 245 = 102 high.
    EXPECT_EQ(panel->Frame(), BRect(0, 245, 283, 347));
    const int32 count = int32(std::size(kChildren));
    ASSERT_EQ(panel->CountChildren(), count);
    for (int32 i = 0; i < count; i++) {
      const Child& c = kChildren[i];
      BView* child = panel->ChildAt(i);
      EXPECT_STREQ(child->Name(), c.name);
      EXPECT_EQ(child->Frame(), c.frame) << c.name;
      if (BControl* control = dynamic_cast<BControl*>(child)) {
        EXPECT_NE(dynamic_cast<BCheckBox*>(child), nullptr) << c.name;
        EXPECT_STREQ(control->Label(), c.label);
        EXPECT_EQ(control->Message()->what, RENDER_MODE_CHANGED);
        EXPECT_EQ(mode_of(control->Message()), c.mode) << c.name;
        EXPECT_EQ(child->Flags(), uint32(B_WILL_DRAW | B_NAVIGABLE));
        float width, height;
        child->GetPreferredSize(&width, &height);
        // A BRect's Width is right minus left, one less than the pixels it spans: a box from 0 to
        // 139 is 140 wide.
        EXPECT_LE(width, child->Bounds().Width() + 1) << c.name << " shows its label whole";
        continue;
      }
      BMenuField* field = dynamic_cast<BMenuField*>(child);
      ASSERT_NE(field, nullptr) << c.name;
      EXPECT_STREQ(field->Label(), c.label);
      EXPECT_EQ(field->Alignment(), B_ALIGN_RIGHT);
      BMenu* menu = field->Menu();
      EXPECT_TRUE(menu->IsRadioMode());
      EXPECT_TRUE(menu->IsLabelFromMarked());
      for (int32 j = 0; j < menu->CountItems(); j++) {
        EXPECT_EQ(menu->ItemAt(j)->Message()->what, RENDER_MODE_CHANGED);
        EXPECT_EQ(mode_of(menu->ItemAt(j)->Message()), c.mode) << menu->ItemAt(j)->Label();
      }
    }
    for (const Menu& m : kMenus) {
      BMenu* menu = Field(m.field)->Menu();
      EXPECT_STREQ(menu->Name(), m.popup);
      ASSERT_EQ(menu->CountItems(), int32(m.items.size()));
      for (size_t j = 0; j < m.items.size(); j++)
        EXPECT_EQ(menu->ItemAt(j)->Label(), m.items[j]);
      // Before any world is shown the first item is marked, which the getters report as dots,
      // lines and culling off.
      EXPECT_EQ(menu->FindMarked(), menu->ItemAt(0)) << m.field;
    }
  });
}

TEST_F(PanelTest, WithoutAWorldEveryControlIsOffAndDisabledAndClicksSendNothing)
{
  Locked([&] {
    for (const char* name : kCheckBoxes) {
      EXPECT_EQ(Control(name)->Value(), B_CONTROL_OFF) << name;
      EXPECT_FALSE(Control(name)->IsEnabled()) << name;
    }
    EXPECT_FALSE(Control("background")->IsEnabled());
    for (const Menu& m : kMenus)
      EXPECT_FALSE(Field(m.field)->IsEnabled()) << m.field;
  });
  // A click that got through to a disabled box would turn it on, so the values are read again once
  // the window has settled.
  for (const char* name : kCheckBoxes)
    ClickControl(name);
  ASSERT_TRUE(platform::headless::Settle(window));
  Locked([&] {
    for (const char* name : kCheckBoxes)
      EXPECT_EQ(Control(name)->Value(), B_CONTROL_OFF) << name;
  });
}

// Shows the same scene with three records in turn, so each case also has to undo what the one
// before it left in the controls.
TEST_F(PanelTest, ARecordSetsEveryControl)
{
  struct Case {
    int16 projection, shading, zBuffer, lighting, transparency, front, back, culling;
    std::vector<int32> checked;  // of kCheckBoxes, in order
    const char* marks[3];
  };
  // clang-format off
  const Case cases[] = {
      {M::kPerspective, M::kFlat, M::kZBufferOn, M::kLightingOff, M::kTransparencyOff, M::kFilled,
          M::kFilled, M::kCullCounterClockwise, {1, 0, 1, 0, 0, 0, 0},
          {"filled", "filled", "counter-clockwise faces"}},
      {M::kOrthographic, M::kSmooth, M::kZBufferOff, M::kLocalViewer | M::kTwoSides,
          M::kTransparencyOn, M::kDots, M::kLines, M::kCullOff, {0, 1, 0, 1, 1, 1, 1},
          {"dots", "lines", "off"}},
      {M::kPerspective, M::kFlat, M::kZBufferOn, M::kLightingOff | M::kLocalViewer | M::kTwoSides,
          M::kTransparencyOff, M::kLines, M::kFilled, M::kCullClockwise, {1, 0, 1, 0, 1, 1, 0},
          {"lines", "filled", "clockwise faces"}},
  };
  // clang-format on
  pScene* scene = NewScene();
  // The face is half transparent because the transparent box is enabled only when a face of the
  // scene is.
  add_square(scene, add_material(scene, 1, 0, 0, 0.5f), 0, 0.5f);
  for (const Case& c : cases) {
    // The render thread reads the record under the window's lock.
    Locked([&] {
      modes.projection = c.projection;
      modes.shading = c.shading;
      modes.zBuffer = c.zBuffer;
      modes.lighting = c.lighting;
      modes.transparency = c.transparency;
      modes.frontFaces = c.front;
      modes.backFaces = c.back;
      modes.culling = c.culling;
      view->SetScene(scene, &modes);
      // kLightingOff is a flag beside kLocalViewer and kTwoSides, so the third case has lighting
      // off with both others still checked, only disabled.
      bool lightingOn = (c.lighting & M::kLightingOff) == 0;
      for (int32 i = 0; i < 7; i++) {
        const char* name = kCheckBoxes[i];
        EXPECT_EQ(Control(name)->Value(), c.checked[i]) << name << " lighting " << c.lighting;
        bool dependent = i == 4 || i == 5;
        EXPECT_EQ(Control(name)->IsEnabled(), !dependent || lightingOn) << name;
      }
      for (int32 i = 0; i < 3; i++) {
        EXPECT_STREQ(Marked(kMenus[i].field), c.marks[i]);
        EXPECT_STREQ(Field(kMenus[i].field)->MenuLabel(), c.marks[i]);
        EXPECT_TRUE(Field(kMenus[i].field)->IsEnabled());
      }
    });
  }
  // A value that names no item keeps the mark; no world disables, marks stay.
  Locked([&] {
    // The back faces popup has no dots item, so filled stays marked from the third case, as
    // clockwise faces does below.
    modes.backFaces = M::kDots;
    view->SetScene(scene, &modes);
    EXPECT_STREQ(Marked("render back"), "filled");
    view->SetScene(nullptr, nullptr);
    EXPECT_FALSE(Field("culling")->IsEnabled());
    EXPECT_STREQ(Marked("culling"), "clockwise faces");
  });
}

// Being disabled and being checked are separate: the box follows the scene for the one and the
// record for the other, and the getter still reports the record's value.
TEST_F(PanelTest, ASceneWithoutTransparentFacesDisablesTransparentButKeepsItsMark)
{
  pScene* scene = NewScene();
  add_square(scene, add_material(scene, 1, 0, 0), 0, 0.5f);
  add_material(scene, 0, 1, 0, 0.5f);  // transparent, but on no face
  modes.transparency = M::kTransparencyOn;
  Locked([&] {
    view->SetScene(scene, &modes);
    EXPECT_FALSE(Control("transparent")->IsEnabled());
    EXPECT_EQ(Control("transparent")->Value(), B_CONTROL_ON);
    EXPECT_EQ(panel->GetTransparency(), M::kTransparencyOn);
  });
}

// No world is shown: SetValue and SetMarked change the controls directly, without sending a
// message, and the getters must report them at once.
TEST_F(PanelTest, GettersReadTheControlsAsTheyStand)
{
  Locked([&] {
    EXPECT_EQ(panel->GetProjection(), M::kOrthographic);
    EXPECT_EQ(panel->GetShading(), M::kFlat);
    EXPECT_EQ(panel->GetZBuffer(), M::kZBufferOff);
    // With all three lighting boxes off only kLightingOff is set; the lighting box counts in
    // reverse, and the other two add their flags when checked.
    EXPECT_EQ(panel->GetLighting(), M::kLightingOff);
    EXPECT_EQ(panel->GetTransparency(), M::kTransparencyOff);
    EXPECT_EQ(panel->GetFrontFaces(), M::kDots);
    EXPECT_EQ(panel->GetBackFaces(), M::kLines);
    EXPECT_EQ(panel->GetCulling(), M::kCullOff);
    EXPECT_EQ(panel->GetSimplify(), M::kSimplifyOff);
    for (const char* name : kCheckBoxes)
      Control(name)->SetValue(B_CONTROL_ON);
    Field("render front")->Menu()->FindItem("filled")->SetMarked(true);
    Field("render back")->Menu()->FindItem("filled")->SetMarked(true);
    Field("culling")->Menu()->FindItem("counter-clockwise faces")->SetMarked(true);
    EXPECT_EQ(panel->GetProjection(), M::kPerspective);
    EXPECT_EQ(panel->GetSimplify(), M::kSimplifyOn);
    EXPECT_EQ(panel->GetShading(), M::kSmooth);
    EXPECT_EQ(panel->GetZBuffer(), M::kZBufferOn);
    // The dependent boxes count even while disabled.
    EXPECT_FALSE(Control("local")->IsEnabled());
    EXPECT_EQ(panel->GetLighting(), M::kLocalViewer | M::kTwoSides);
    Control("lighting")->SetValue(B_CONTROL_OFF);
    EXPECT_EQ(panel->GetLighting(), M::kLightingOff | M::kLocalViewer | M::kTwoSides);
    EXPECT_EQ(panel->GetTransparency(), M::kTransparencyOn);
    EXPECT_EQ(panel->GetFrontFaces(), M::kFilled);
    EXPECT_EQ(panel->GetBackFaces(), M::kFilled);
    EXPECT_EQ(panel->GetCulling(), M::kCullCounterClockwise);
    Field("render front")->Menu()->FindItem("lines")->SetMarked(true);
    Field("culling")->Menu()->FindItem("clockwise faces")->SetMarked(true);
    EXPECT_EQ(panel->GetFrontFaces(), M::kLines);
    EXPECT_EQ(panel->GetCulling(), M::kCullClockwise);
  });
}

// The controls' messages reach the view through the window, and the view
// stores what the panel shows in the world's record.
TEST_F(PanelTest, ClickingTheControlsChangesTheShownWorldsRecord)
{
  pScene* scene = NewScene();
  add_square(scene, add_material(scene, 1, 0, 0, 0.5f), 0, 0.5f);
  finish(scene);
  Show(scene, &modes);

  // The click runs inside Redrawn but outside Locked, and the record is read only after Redrawn
  // has returned.
  auto click = [&](const char* name) { Redrawn([&] { ClickControl(name); }); };
  click("projection");
  EXPECT_EQ(modes.projection, M::kOrthographic);
  click("shading");
  EXPECT_EQ(modes.shading, M::kSmooth);
  click("zbuffer");
  EXPECT_EQ(modes.zBuffer, M::kZBufferOff);
  click("transparent");
  EXPECT_EQ(modes.transparency, M::kTransparencyOn);
  // From here the lighting record goes from off with two sides to kTwoSides, then gains
  // kLocalViewer, loses kTwoSides and at last gets kLightingOff back: each click changes one flag
  // and leaves the others.
  click("lighting");
  EXPECT_EQ(modes.lighting, M::kTwoSides);
  Locked([&] { EXPECT_TRUE(Control("local")->IsEnabled()); });
  click("local");
  EXPECT_EQ(modes.lighting, M::kLocalViewer | M::kTwoSides);
  click("2 sides");
  EXPECT_EQ(modes.lighting, M::kLocalViewer);
  click("lighting");
  EXPECT_EQ(modes.lighting, M::kLightingOff | M::kLocalViewer);
  Locked([&] {
    EXPECT_FALSE(Control("local")->IsEnabled());
    EXPECT_FALSE(Control("2 sides")->IsEnabled());
  });

  Redrawn([&] { Choose("culling", "culling popup", "clockwise faces"); });
  EXPECT_EQ(modes.culling, M::kCullClockwise);
  Redrawn([&] { Choose("render front", "front faces popup", "lines"); });
  EXPECT_EQ(modes.frontFaces, M::kLines);
  Redrawn([&] { Choose("render back", "back faces popup", "lines"); });
  EXPECT_EQ(modes.backFaces, M::kLines);
  // Every change was applied by the pass it asked for.
  Locked([&] {
    EXPECT_EQ(modes.appliedLighting, M::kLightingOff | M::kLocalViewer);
    EXPECT_EQ(modes.appliedBackFaces, M::kLines);
  });
}

TEST_F(PanelTest, EachWorldKeepsItsOwnOptions)
{
  pScene* a = NewScene();
  add_square(a, add_material(a, 1, 0, 0), 0, 0.5f);
  pScene* b = NewScene();
  add_square(b, add_material(b, 0, 1, 0), 0, 0.5f);
  RenderModes other;
  // Zero means lit, with neither a local viewer nor two sides: a value unlike the other record's,
  // so that the lighting box shows whose record is on display.
  modes.lighting = 0;
  Show(a, &modes);
  Show(b, &other);
  Redrawn([&] { ClickControl("projection"); });
  EXPECT_EQ(other.projection, M::kOrthographic);
  EXPECT_EQ(modes.projection, M::kPerspective);
  // Showing a again must set the boxes from its own record, over what the click left in them:
  // projection goes back on.
  Show(a, &modes);
  Locked([&] {
    EXPECT_EQ(Control("projection")->Value(), B_CONTROL_ON);
    EXPECT_EQ(Control("lighting")->Value(), B_CONTROL_ON);
  });
}
