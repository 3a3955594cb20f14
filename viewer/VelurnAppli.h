#pragma once

#include "platform/app/Application.h"
#include "platform/graphics/GraphicsDefs.h"
#include "platform/graphics/Rect.h"
#include "platform/storage/Node.h"
#include "platform/storage/Path.h"
#include "viewer/ButtonPictures.h"

#include <memory>
#include <vector>

class AddOnInfo;
class AddOnsRoster;
class BPicture;
class LoaderItem;
class LoadersRoster;
class FrameCountingView;
class SnapshotTaker;
class VelurnLoadWindow;
class VelurnWindow;
class WorldsRoster;
class pScene;

// The viewer: builds its windows, turns files into loaders and loaders into
// worlds, follows the add-ons directory and routes the viewer's messages.
class VelurnAppli : public BApplication {
public:
  VelurnAppli();
  virtual ~VelurnAppli();

  void MessageReceived(BMessage* message) override;
  bool QuitRequested() override;
  void ReadyToRun() override;
  void RefsReceived(BMessage* message) override;

  // Call with the main window locked.
  void SelectWorld(int32 index);
  void DeleteWorld(int32 index);
  // The source is only compared with the listed loaders: it may be gone.
  void SceneLoaded(const void* source, pScene* scene, int64 serial);
  LoaderItem* CreateLoader(const entry_ref& ref, pScene* mergeTarget);

  // Files to open once the add-ons are known, as if dropped together; with
  // merge, the files after the first go into the first one's world.
  void OpenAtStart(const std::vector<entry_ref>& refs, bool merge);
  // Writes the main window to a PNG once everything is loaded and drawn,
  // then quits; ExitStatus tells how it went.
  void SnapshotTo(const char* path);
  // The main window shows the 3-D view alone, and snapshots hold its
  // pixels alone.
  void ShowViewOnly();
  // The 3-D view at that size, the window grown to fit.
  void SetViewSize(int width, int height);
  // Worlds made from now on start lit or unlit, smooth or flat.
  void StartWorldsWith(bool lighting, bool smooth);
  // New worlds open with the file's camera where it gives one; the view's
  // backdrop is that plain colour (none: the view's own).
  void StartViewWith(bool fileCamera, const rgb_color* background);
  // How often at most a world on show is redrawn for merges while files
  // are still coming; before Run.
  void SetMergeShowInterval(bigtime_t interval) { fMergeShowInterval = interval; }
  int ExitStatus() const { return fExitStatus; }
  // Tests run the viewer beside add-ons of their own; before Run.
  void SetAppDirectory(const char* path);

  VelurnWindow* MainWindow() const { return mainWindow; }
  VelurnLoadWindow* LoadWindow() const { return loadWindow; }

private:
  void BuildMainWindow(BRect frame);
  void BuildLoadWindow(BRect frame);
  void OpenRef(const entry_ref& ref, pScene* mergeTarget);
  void AddWorld(LoaderItem* loader, pScene* scene);
  void ShowMerge(pScene* target);
  int32 BusyLoaders() const;
  LoaderItem* TakeLoader(const void* source, int64 serial);
  bool KeepFailedRow(LoaderItem* loader);
  void AddOnsChanged(BMessage* message);
  void AddOnCreated(BMessage* message);
  void AddOnRemoved(BMessage* message);
  void AddOnMoved(BMessage* message);
  entry_ref AddOnsRef(BMessage* message, const char* directoryField) const;
  void ScanAddOns();
  size_t FolderOf(const entry_ref& ref) const;
  AddOnInfo* ListedFrom(size_t folder, const char* name) const;
  const char* HidingFolder(size_t folder, const char* name) const;
  void HideLater(size_t folder, const char* name);
  void ReturnHidden(const char* name);
  void AddAnnounced(const entry_ref& ref, const char* added, const char* failed);
  void PostStartRefs(const std::vector<entry_ref>& refs, bool merge);
  void ContinueStart();
  void ShowSelectedWorld();
  void CheckSnapshot();
  int32 FirstFileWorld() const;
  void FinishSnapshot(int status);

  BPath appDir;
  VelurnWindow* mainWindow = nullptr;
  VelurnLoadWindow* loadWindow = nullptr;
  AddOnsRoster* addOnsRoster = nullptr;
  // As built. The load window can let go of it (its QuitRequested), so the
  // loaders are always looked up in the window (VelurnLoadWindow::Roster).
  LoadersRoster* loadersRoster = nullptr;
  WorldsRoster* worldsRoster = nullptr;
  ButtonPictures::Set buttonPictures;
  FrameCountingView* openGLView = nullptr;

  // The add-ons folders in the order their readers win over others of the
  // same name: the user's, then the program's.
  struct AddOnsFolder {
    BPath path;
    node_ref node;
  };
  std::vector<AddOnsFolder> fAddOnsFolders;
  std::vector<entry_ref> fStartRefs;
  std::vector<entry_ref> fMergeRefs;
  // The file given first: the world a snapshot shows.
  entry_ref fFirstRef;
  // Messages of command-line files posted but not handled yet.
  int32 fStartRefsPending = 0;
  std::unique_ptr<SnapshotTaker> fSnapshot;
  int fExitStatus = 0;
  bool fSnapshotViewOnly = false;
  // The 3-D view's frame count when the world on show was last shown: a
  // later frame is its picture.
  int64 fFramesAtShow = 0;
  // Selection messages the list is still to send for SelectWorld's changes.
  int32 fSelectionEchoes = 0;
  bool fStartLighting = true;
  bool fStartSmooth = false;
  bigtime_t fMergeShowInterval = 200000;
  bigtime_t fLastMergeShown = 0;
  bool fMergeHeldBack = false;
};
