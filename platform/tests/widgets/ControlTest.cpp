/*
 * Drives check boxes and picture buttons with synthetic mouse events and checks their value, their
 * message and their pixels. Each fixture puts its control into the window of WidgetTest, which
 * also receives the control's messages for Take and Count. Click takes points in the control's
 * coordinates, while the raw mouse calls and the pixel lookups need window coordinates, hence
 * ToWindow. Tests lock the window around direct calls to a control and release it before they wait
 * for events or pixels.
 */
#include "WidgetTesting.h"

#include "platform/interface/CheckBox.h"
#include "platform/interface/Picture.h"
#include "platform/interface/PictureButton.h"

#include <memory>

namespace {

class CheckBoxTest : public WidgetTest {
protected:
  void SetUp() override
  {
    WidgetTest::SetUp();
    box = Add(
        new BCheckBox(BRect(10, 10, 149, 25), "box", "smooth shading", new BMessage(kTestMessage)));
  }
  int32 Value()
  {
    window->Lock();
    int32 value = box->Value();
    window->Unlock();
    return value;
  }
  // The centre of the square in the check box's own coordinates; callers convert it with ToWindow
  // before looking at pixels.
  BPoint BoxCentre()
  {
    window->Lock();
    BRect frame = box->BoxFrame();
    window->Unlock();
    return BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
  }

  BCheckBox* box = nullptr;
};

TEST_F(CheckBoxTest, ClickTogglesAndSendsTheNewValue)
{
  // The box starts off, so the clicks give 1 and then 0. Take removes the message, so each round
  // sees its own.
  for (int32 expected : {1, 0}) {
    Click(box, BPoint(60, 8));
    BMessage message;
    ASSERT_TRUE(window->Take(kTestMessage, &message));
    EXPECT_EQ(message.GetInt32("be:value", -1), expected);
    void* source = nullptr;
    message.FindPointer("source", &source);
    // The message holds the address as a BView. In a class with several bases another pointer type
    // could give a different address, hence the cast.
    EXPECT_EQ(source, static_cast<BView*>(box));
    EXPECT_EQ(Value(), expected);
  }
}

TEST_F(CheckBoxTest, MarkShowsWhenCheckedAndLabelIsDrawn)
{
  BPoint centre = ToWindow(box, BoxCentre());
  platform::headless::Image before = Shot();
  EXPECT_EQ(before.At(int32(centre.x), int32(centre.y)), ui_color(B_DOCUMENT_BACKGROUND_COLOR));
  window->Lock();
  box->SetValue(B_CONTROL_ON);
  // The part right of the square, in the box's coordinates. The offset of (10, 10) below is the
  // box's place in the window.
  BRect label(box->BoxFrame().right + 1, 0, box->Bounds().right, box->Bounds().bottom);
  window->Unlock();
  platform::headless::Image after = Shot();
  EXPECT_NE(after.At(int32(centre.x), int32(centre.y)), ui_color(B_DOCUMENT_BACKGROUND_COLOR));
  EXPECT_GT(count_dark(after, label.OffsetByCopy(10, 10)), 20);
  // Setting the value from code sends nothing.
  EXPECT_EQ(window->Count(kTestMessage), 0);
}

TEST_F(CheckBoxTest, DisabledOrReleasedOutsideDoesNothing)
{
  BPoint inside = ToWindow(box, BPoint(60, 8));
  platform::headless::MouseDown(window, inside);
  // The box is 16 pixels high, so 8 + 40 = 48 is well below it and the release does not count as a
  // click.
  platform::headless::MouseMoved(window, inside + BPoint(0, 40));
  platform::headless::MouseUp(window, inside + BPoint(0, 40));
  window->Lock();
  box->SetEnabled(false);
  window->Unlock();
  Click(box, BPoint(60, 8));
  // Lets the queued events be handled first; otherwise the checks for no change could pass too
  // early.
  Settle();
  EXPECT_EQ(Value(), 0);
  EXPECT_EQ(window->Count(kTestMessage), 0);
  // Disabled keeps the check mark.
  window->Lock();
  box->SetValue(1);
  window->Unlock();
  BPoint centre = ToWindow(box, BoxCentre());
  platform::headless::Image image = Shot();
  EXPECT_NE(image.At(int32(centre.x), int32(centre.y)), box->ViewColor());
}

// Pictures of one colour each, the size of the button.
std::unique_ptr<BPicture> swatch(BView* context, rgb_color color)
{
  auto picture = std::make_unique<BPicture>();
  // Up to EndPicture the drawing is recorded in the picture. The rectangle covers 20 x 16 pixels,
  // the button's whole face.
  context->BeginPicture(picture.get());
  context->SetHighColor(color);
  context->FillRect(BRect(0, 0, 19, 15));
  context->EndPicture();
  return picture;
}

// Four different colours, so a single pixel tells which picture is shown.
const rgb_color kOff = make_color(255, 0, 0);
const rgb_color kOn = make_color(0, 255, 0);
const rgb_color kDisabledOff = make_color(80, 0, 0);
const rgb_color kDisabledOn = make_color(0, 80, 0);

class PictureButtonTest : public WidgetTest {
protected:
  BPictureButton* Make(uint32 behavior)
  {
    window->Lock();
    // Pictures are recorded through a view attached to the window; this one exists for that alone
    // and is gone before the button is added.
    BView* context = new BView(BRect(0, 0, 19, 15), "context", B_FOLLOW_NONE, 0);
    window->AddChild(context);
    std::unique_ptr<BPicture> off = swatch(context, kOff);
    std::unique_ptr<BPicture> on = swatch(context, kOn);
    auto* button = new BPictureButton(BRect(50, 50, 69, 65), "button", off.get(), on.get(),
                                      new BMessage(kTestMessage), behavior);
    button->SetDisabledOff(swatch(context, kDisabledOff).get());
    button->SetDisabledOn(swatch(context, kDisabledOn).get());
    window->RemoveChild(context);
    delete context;
    window->AddChild(button);
    window->Unlock();
    // The button keeps copies: the originals are gone here.
    return button;
  }
  rgb_color Face()
  {
    platform::headless::Image image = Shot();
    // A point well inside the button's frame of (50, 50, 69, 65), in window coordinates.
    return image.At(60, 58);
  }
  int32 Value(BPictureButton* button)
  {
    window->Lock();
    int32 value = button->Value();
    window->Unlock();
    return value;
  }
};

TEST_F(PictureButtonTest, TwoStateButtonFlipsItsValueAndPicture)
{
  BPictureButton* button = Make(B_TWO_STATE_BUTTON);
  EXPECT_EQ(Face(), kOff);
  BMessage message;
  for (int32 expected : {1, 0}) {
    Click(button, BPoint(10, 8));
    ASSERT_TRUE(window->Take(kTestMessage, &message));
    EXPECT_EQ(message.GetInt32("be:value", -1), expected);
    EXPECT_EQ(Value(button), expected);
    EXPECT_EQ(Face(), expected ? kOn : kOff);
  }
}

TEST_F(PictureButtonTest, OneStateButtonShowsOnOnlyWhilePressed)
{
  BPictureButton* button = Make(B_ONE_STATE_BUTTON);
  BPoint where = ToWindow(button, BPoint(10, 8));
  platform::headless::MouseDown(window, where);
  // Taken between press and release, while the button is held down.
  EXPECT_EQ(Face(), kOn);
  platform::headless::MouseUp(window, where);
  EXPECT_EQ(Face(), kOff);
  BMessage message;
  ASSERT_TRUE(window->Take(kTestMessage, &message));
  // The on picture is a matter of the press alone: the value sent and the value kept are both 0.
  EXPECT_EQ(message.GetInt32("be:value", -1), 0);
  EXPECT_EQ(Value(button), 0);
}

TEST_F(PictureButtonTest, DisabledButtonShowsDisabledPicturesAndIgnoresClicks)
{
  BPictureButton* button = Make(B_TWO_STATE_BUTTON);
  window->Lock();
  button->SetEnabled(false);
  window->Unlock();
  EXPECT_EQ(Face(), kDisabledOff);
  window->Lock();
  // Disabling stops clicks, not code: the value changes and the picture follows it.
  button->SetValue(1);
  window->Unlock();
  EXPECT_EQ(Face(), kDisabledOn);
  Click(button, BPoint(10, 8));
  Settle();
  EXPECT_EQ(window->Count(kTestMessage), 0);
  EXPECT_EQ(Value(button), 1);
  // Without disabled pictures the enabled ones stand in.
  window->Lock();
  // Takes away the picture in use, since the value is still 1, so the face falls back to kOn and
  // not to kOff.
  button->SetDisabledOn(nullptr);
  window->Unlock();
  EXPECT_EQ(Face(), kOn);
}

}  // namespace
