#include "viewer/LoaderItem.h"

#include "platform/app/Message.h"
#include "platform/interface/Font.h"
#include "platform/interface/Picture.h"
#include "platform/interface/PictureButton.h"
#include "platform/interface/StatusBar.h"
#include "platform/interface/StringView.h"
#include "platform/interface/Window.h"
#include "qev/QEVparser.h"
#include "viewer/ButtonPictures.h"
#include "viewer/VelurnMessages.h"
#include "viewer/lists/ListOfViews.h"

#include <string>

namespace {

std::atomic<int64> gNextSerial{1};

// A new message for a button, which takes it.
BMessage* loader_message(uint32 what, LoaderItem* item)
{
  BMessage* message = new BMessage(what);
  message->AddPointer(kLoaderItemField, item);
  return message;
}

}  // namespace

LoaderItem::LoaderItem(std::unique_ptr<QEVparser> p, const entry_ref& r, pScene* target,
                       uint32 resizingMode, uint32 flags)
    : LovItem(BRect(0, 0, 100, 50), nullptr, resizingMode, flags),
      mergeTarget(target),
      parser(std::move(p)),
      ref(r),
      fSerial(gNextSerial++)
{
  SetName(ref.name);
  timeText[0] = '\0';
  rateText[0] = '\0';
  barText[0] = '\0';
  BuildControls();
}

LoaderItem::~LoaderItem()
{
  if (HasThread())
    Stop(true);
  // A thread told to stop without waiting may still be finishing.
  thread_id running = fRunner.exchange(-1);
  if (running >= 0)
    wait_for_thread(running, nullptr);
  DeleteParser();
}

void LoaderItem::BuildControls()
{
  BFont font;
  GetFont(&font);
  const char* name = ref.name != nullptr ? ref.name : "";
  BRect frame(0, 0, font.StringWidth(name) + 2, font.Size() + 1);
  frame.OffsetBy(2, 4);
  label =
      new BStringView(frame, (std::string(name) + "_label").c_str(), name, ResizingMode(), Flags());
  AddChild(label);

  float below = label->Frame().bottom;
  frame.Set(0, 0, 19, 15);
  playButton = new BPictureButton(frame.OffsetByCopy(2, below + 8), "bPlay", nullptr, nullptr,
                                  loader_message(PLAY_LOADER, this), B_TWO_STATE_BUTTON,
                                  B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
  playButton->SetEnabled(false);
  AddChild(playButton);

  stopButton =
      new BPictureButton(frame.OffsetByCopy(playButton->Frame().right + 1, below + 8), "bStop",
                         nullptr, nullptr, loader_message(STOP_LOADER, this), B_ONE_STATE_BUTTON,
                         B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
  AddChild(stopButton);

  frame.Set(0, 0, 150, 20);
  frame.OffsetBy(stopButton->Frame().right + 8, below + 2);
  statusBar = new BStatusBar(frame, (std::string(name) + "_sbar").c_str());
  statusBar->SetBarHeight(8);
  AddChild(statusBar);

  timeArea = statusBar->Bounds();
  timeArea.left = timeArea.right - be_plain_font->StringWidth("9 h 99 min 99 s") - 2;
  timeArea.bottom = timeArea.top + 12;

  BRect all = ChildAt(0)->Frame();
  for (int32 i = 1; i < CountChildren(); i++)
    all = all | ChildAt(i)->Frame();
  all.bottom += 5;
  ResizeTo(all.Width() + 4, all.Height() + 6);
}

void LoaderItem::SetButtonPictures(const ButtonPictures::Set& pictures)
{
  using namespace ButtonPictures;
  playButton->SetEnabledOff(pictures[kPlay].get());
  playButton->SetEnabledOn(pictures[kPause].get());
  playButton->SetDisabledOff(pictures[kDisabled + kPlay].get());
  playButton->SetDisabledOn(pictures[kDisabled + kPause].get());
  stopButton->SetEnabledOff(pictures[kStop].get());
  stopButton->SetEnabledOn(pictures[kStop].get());
  stopButton->SetDisabledOff(pictures[kDisabled + kStop].get());
  stopButton->SetDisabledOn(pictures[kDisabled + kStop].get());
}

void LoaderItem::AttachedToWindow()
{
  fWindowLooper = Window();
  statusBar->SetMaxValue(1.0f);
  BView* container = Parent();
  if (auto* roster = dynamic_cast<ListOfViews*>(container ? container->Parent() : nullptr))
    SetViewColor(roster->RowColourOf(this));
  playButton->SetValue(0);
  if (container != nullptr)
    ResizeTo(container->Bounds().Width(), Bounds().Height());
  LovItem::AttachedToWindow();
}

void LoaderItem::SetViewColor(rgb_color colour)
{
  LovItem::SetViewColor(colour);
  statusBar->SetViewColor(colour);
  label->SetViewColor(colour);
}

void LoaderItem::Draw(BRect)
{
  DrawRate(true);
}

bool LoaderItem::Start()
{
  std::lock_guard<std::mutex> guard(fParserLock);
  if (parser == nullptr || HasThread())
    return false;
  if (parser->SetInput(ref, 0) != 0) {
    parser->Terminate();
    parser.reset();
    fImage.reset();
    fRefused = true;
    return false;
  }
  parser->SetAppliInterface(this);
  std::string name = std::string("_") + (ref.name != nullptr ? ref.name : "");
  thread_id spawned = spawn_thread(Run, name.c_str(), B_NORMAL_PRIORITY, this);
  if (spawned < 0) {
    fRefused = true;
    return false;
  }
  fRunner = spawned;
  thread = spawned;
  return true;
}

bool LoaderItem::IsRunning()
{
  thread_id t = thread.load();
  return t >= 0 && get_thread_info(t, &threadInfo) == B_OK
         && threadInfo.state != B_THREAD_SUSPENDED;
}

status_t LoaderItem::Resume()
{
  thread_id t = thread.load();
  if (t < 0)
    return B_BAD_THREAD_ID;
  playButton->SetValue(1);
  resume_thread(t);
  return B_OK;
}

// The thread stops at its next safe point, which it never reaches holding
// a window or scene lock.
status_t LoaderItem::Pause()
{
  thread_id t = thread.load();
  if (t < 0)
    return B_BAD_THREAD_ID;
  playButton->SetValue(0);
  suspend_thread(t);
  return B_OK;
}

status_t LoaderItem::Stop(bool wait)
{
  thread_id t = thread.load();
  if (t < 0)
    return B_BAD_THREAD_ID;
  fStopping = true;
  if (Window() != nullptr) {
    playButton->SetValue(0);
    playButton->SetEnabled(false);
    stopButton->SetValue(0);
    stopButton->SetEnabled(false);
  }
  {
    std::lock_guard<std::mutex> guard(fParserLock);
    if (parser != nullptr)
      parser->Abort();
  }
  if (wait && fRunner.exchange(-1) >= 0)
    wait_for_thread(t, nullptr);
  else if (!wait)
    resume_thread(t);
  thread = -1;
  return B_OK;
}

QEVparser* LoaderItem::Parser()
{
  std::lock_guard<std::mutex> guard(fParserLock);
  return parser.get();
}

void LoaderItem::HoldImage(ReaderImageUse use)
{
  fImage = std::move(use);
}

void LoaderItem::ForgetMergeTarget(const pScene* scene)
{
  std::lock_guard<std::mutex> guard(fMergeLock);
  if (mergeTarget == scene)
    mergeTarget = nullptr;
}

// The image goes after the parser: the parser's code lives in it.
void LoaderItem::DeleteParser()
{
  std::lock_guard<std::mutex> guard(fParserLock);
  if (parser != nullptr) {
    parser->Terminate();
    parser.reset();
  }
  fImage.reset();
}
