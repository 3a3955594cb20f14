#include "viewer/VelurnAppli.h"

#include "platform/app/Message.h"
#include "platform/app/NodeMonitor.h"
#include "platform/interface/Picture.h"
#include "platform/storage/Entry.h"
#include "platform/support/Autolock.h"
#include "viewer/AddOnsRoster.h"
#include "viewer/FileFollower.h"
#include "viewer/FrameCountingView.h"
#include "viewer/LoadersRoster.h"
#include "viewer/PendingScenes.h"
#include "viewer/SnapshotTaker.h"
#include "viewer/VelurnFilePanel.h"
#include "viewer/VelurnLoadWindow.h"
#include "viewer/VelurnMessages.h"
#include "viewer/VelurnWindow.h"
#include "viewer/WorldsRoster.h"

#include <algorithm>
#include <limits>

VelurnAppli::VelurnAppli() : BApplication("application/x-vnd.Brix-Velurn")
{
  BuildMainWindow(BRect(150, 350, 200, 400));
  BuildOverlays();
  BRect main = mainWindow->Frame();
  float left = main.left + main.Width() + 8;
  BuildLoadWindow(BRect(left, main.top, left + 250, main.top + 200));
  mainWindow->AddToSubset(loadWindow);
  loadWindow->Run();
  mainWindow->Show();
  fFollower = std::make_unique<FileFollower>([this](const entry_ref& ref) { FileChanged(ref); });
  AddHandler(fFollower.get());

  app_info info;
  BEntry self;
  BPath path;
  if (GetAppInfo(&info) == B_OK && self.SetTo(&info.ref, true) == B_OK
      && self.GetPath(&path) == B_OK)
    path.GetParent(&appDir);
}

VelurnAppli::~VelurnAppli()
{
  // Loads are left only when the application never quit (it never ran):
  // they stop before the worlds they may merge into go, and tell no list.
  fLoads.Observers().Remove(loadersRoster);
  fLoads.Close();
  // SCENE_LOADED messages still queued at quit are never handled.
  PendingScenes::Default().DeleteAll();
  if (fFollower != nullptr) {
    fFollower->ForgetAll();
    RemoveHandler(fFollower.get());
  }
}

void VelurnAppli::SetAppDirectory(const char* path)
{
  appDir.SetTo(path);
}

void VelurnAppli::OpenAtStart(const std::vector<entry_ref>& refs, bool merge)
{
  fStartRefs = refs;
  fMergeRefs.clear();
  if (!refs.empty()) {
    BEntry first(&refs[0], true);
    if (first.GetRef(&fFirstRef) != B_OK)
      fFirstRef = refs[0];
  }
  if (merge && refs.size() > 1) {
    fStartRefs.assign(refs.begin(), refs.begin() + 1);
    fMergeRefs.assign(refs.begin() + 1, refs.end());
  }
}

void VelurnAppli::PostStartRefs(const std::vector<entry_ref>& refs, bool merge)
{
  BMessage message(B_REFS_RECEIVED);
  for (const entry_ref& ref : refs)
    message.AddRef(kRefsField, &ref);
  message.AddBool(kMergeModelField, merge);
  message.AddBool(kStartField, true);
  if (PostMessage(&message) == B_OK)
    fStartRefsPending++;
}

// The files to merge wait until the first one's world is there.
void VelurnAppli::ContinueStart()
{
  if (fMergeRefs.empty() || fStartRefsPending > 0 || fLoads.CountBusy() > 0)
    return;
  PostStartRefs(fMergeRefs, true);
  fMergeRefs.clear();
}

void VelurnAppli::ReadyToRun()
{
  // A snapshot or a bare view shows no menus.
  if (!fSnapshot && !fSnapshotViewOnly)
    BuildMenuBar();
  // A snapshot is one still frame: no simplified copy to make for moves.
  if (fSnapshot) {
    if (BAutolock lock(mainWindow); lock.IsLocked())
      openGLView->Simplified().SetBudget(std::numeric_limits<int64>::max());
  }
  ScanAddOns();
  std::fflush(stdout);
  if (!fStartRefs.empty())
    PostStartRefs(fStartRefs, false);
  fStartRefs.clear();
  CheckSnapshot();
}

void VelurnAppli::MessageReceived(BMessage* message)
{
  type_code type;
  if (message->GetInfo(kRefsField, &type) == B_OK) {
    RefsReceived(message);
    return;
  }
  switch (message->what) {
    case B_NODE_MONITOR:
      AddOnsChanged(message);
      break;
    case SELECT_WORLD:
      if (BAutolock lock(mainWindow); lock.IsLocked())
        ShowSelectedWorld();
      break;
    case CLOSE_LOADERS:
      CloseLoads();
      break;
    case SnapshotTaker::kSnapshotDone:
      FinishSnapshot(message->GetInt32("status", 1));
      break;
    case SNAPSHOT_TIME_UP:
      // The guard has said why: nothing else is to be written.
      fSnapshot.reset();
      CloseLoads();
      FinishSnapshot(1);
      break;
    case DELETE_WORLD:
      DeleteWorld(message->GetInt32(kWorldField, -1));
      break;
    case SCENE_LOADED: {
      void* source = nullptr;
      void* scene = nullptr;
      int64 serial = 0;
      message->FindPointer(kSourceField, &source);
      message->FindPointer(kSceneField, &scene);
      message->FindInt64(kSerialField, &serial);
      SceneLoaded(source, static_cast<pScene*>(scene), serial);
      break;
    }
    case OPEN_FILES:
    case RELOAD_WORLD:
    case FOLLOW_CHANGES:
    case CLOSE_WORLD:
    case SHOW_INFO:
    case SHOW_ABOUT:
      DesktopMessage(message);
      break;
    default:
      BApplication::MessageReceived(message);
      break;
  }
}

// The loads end first: they may be merging into worlds, which go after the
// main window and its 3-D view. The lists stop showing the models before
// their windows go.
bool VelurnAppli::QuitRequested()
{
  if (mainWindow == nullptr)
    return true;
  // A pass compiling a large world holds the main window: it stops first.
  openGLView->CancelDrawing();
  // The snapshot thread reads the main window until it is done.
  fSnapshot.reset();
  fFilePanel.reset();
  // Quit takes each window's lock with the window, so these are not scoped.
  if (!mainWindow->Lock())
    return false;
  if (!loadWindow->Lock()) {
    mainWindow->Unlock();
    return false;
  }
  CloseLoads();
  fReaders.Observers().Remove(addOnsRoster);
  fWorlds.Observers().Remove(worldsRoster);
  loadWindow->Quit();
  loadWindow = nullptr;
  mainWindow->Quit();
  mainWindow = nullptr;
  addOnsRoster = nullptr;
  worldsRoster = nullptr;
  openGLView = nullptr;
  ClearWorlds();
  ClearAddOns();
  std::fflush(stdout);
  return true;
}

// The load window's list goes, when it closes or at quit: every load is
// stopped (its thread does not wait for any window) and none is made after.
void VelurnAppli::CloseLoads()
{
  fLoads.Close();
  fLoads.Observers().Remove(loadersRoster);
  if (loadersRoster == nullptr)
    return;
  if (BAutolock lock(loadWindow); lock.IsLocked()) {
    loadersRoster->RemoveSelf();
    delete loadersRoster;
  }
  loadersRoster = nullptr;
}
