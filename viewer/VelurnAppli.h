#pragma once

#include "platform/app/Application.h"
#include "platform/graphics/GraphicsDefs.h"
#include "platform/graphics/Rect.h"
#include "platform/storage/Node.h"
#include "platform/storage/Path.h"
#include "viewer/ButtonPictures.h"
#include "viewer/LoadJobs.h"
#include "viewer/ReaderFolders.h"
#include "viewer/ReaderModules.h"
#include "viewer/Worlds.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AddOnsRoster;
class BPicture;
class LoadersRoster;
class FileFollower;
class FrameCountingView;
class SnapshotGuard;
class SnapshotTaker;
class VelurnFilePanel;
class VelurnLoadWindow;
class VelurnWindow;
class WorldsRoster;
class pScene;

// The viewer: builds its windows, turns files into loads and loads into
// worlds, follows the add-ons directories and routes the viewer's messages.
// Its state is in the models (the readers, the loads, the worlds), which
// the windows' lists show; it locks a window only to change what it shows.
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
  // The source is only compared with the listed loads: it may be gone.
  void SceneLoaded(const void* source, pScene* scene, int64 serial);
  // A load of the file by the first reader that takes it, or null.
  std::unique_ptr<LoadJob> CreateLoadJob(const entry_ref& ref, pScene* mergeTarget);

  // Files to open once the add-ons are known, as if dropped together; with
  // merge, the files after the first go into the first one's world.
  void OpenAtStart(const std::vector<entry_ref>& refs, bool merge);
  // Writes the main window to a PNG once everything is loaded and drawn,
  // then quits; ExitStatus tells how it went. The guard, when there is one,
  // bounds the waits and decides whether the picture may be written.
  // Announcing: the routine lines (readers and worlds that come and go) are
  // printed as a window's run prints them; otherwise a snapshot prints nothing
  // on success.
  void SnapshotTo(const char* path, SnapshotGuard* guard = nullptr, bool announcing = false);
  // What the snapshot's guard does when the time is up, from its thread:
  // the drawing stops, and the application stops the loads and quits.
  std::function<void()> TimeUpAction() const;
  // Loads made from now on are stopped once they take longer; 0: never.
  void SetLoadTimeLimit(bigtime_t limit) { fLoadTimeLimit = limit; }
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
  // With it on, a world whose file another program saves is read again
  // once the file is written whole, keeping its camera and options.
  void FollowChanges(bool on);
  bool FollowsChanges() const { return fFollowChanges; }
  // Tests run the viewer beside add-ons of their own; before Run.
  void SetAppDirectory(const char* path);

  VelurnWindow* MainWindow() const { return mainWindow; }
  VelurnLoadWindow* LoadWindow() const { return loadWindow; }
  // Safe to ask from any thread.
  const LoadJobs& Loads() const { return fLoads; }

private:
  // A routine line on the standard output, unless a snapshot is being taken.
  void Announce(const char* format, ...) __attribute__((format(printf, 2, 3)));

  void BuildMainWindow(BRect frame);
  void BuildLoadWindow(BRect frame);
  void OpenRef(const entry_ref& ref, pScene* mergeTarget, int64 order);
  void AddWorld(const LoadJob& job, pScene* scene);
  void ShowMerge(pScene* target);
  void CloseLoads();
  void AddOnsChanged(BMessage* message);
  void AddOnCreated(BMessage* message);
  void AddOnRemoved(BMessage* message);
  void AddOnMoved(BMessage* message);
  entry_ref AddOnsRef(BMessage* message, const char* directoryField) const;
  void ScanAddOns();
  void ScanFolder(size_t folder);
  bool AddReader(const char* path, size_t folder, const std::string& name);
  ReaderFolders::Listed ListedReaders() const;
  void HideLater(size_t folder, const std::string& name);
  void ReturnHidden(const std::string& name);
  void AddAnnounced(const entry_ref& ref, const char* added, const char* failed);
  void ClearAddOns();
  void ClearWorlds();
  void PostStartRefs(const std::vector<entry_ref>& refs, bool merge);
  void ContinueStart();
  void ShowSelectedWorld();
  void CheckSnapshot();
  bool CanDrawSnapshot(World* world);
  void BuildMenuBar();
  void RememberRecent(const LoadJob& job);
  void BuildOverlays();
  void DesktopMessage(BMessage* message);
  void OpenFiles();
  void ReloadWorld(World* world);
  void FileChanged(const entry_ref& ref);
  bool ReloadDone(const LoadJob& job, pScene* scene);
  void ForgetReloads(const World* world);
  World::Origin OriginOf(const LoadJob& job) const;
  void RefuseRef(const entry_ref& ref, const std::string& reason);
  void SetStatus(const std::string& text);
  std::vector<std::string> FactsOf(const World& world) const;
  void ToggleFacts();
  void ShowAbout();
  int32 FirstFileWorld() const;
  void FinishSnapshot(int status);

  BPath appDir;
  VelurnWindow* mainWindow = nullptr;
  VelurnLoadWindow* loadWindow = nullptr;
  // The lists that show the models; null once gone from their windows.
  AddOnsRoster* addOnsRoster = nullptr;
  LoadersRoster* loadersRoster = nullptr;
  WorldsRoster* worldsRoster = nullptr;
  ButtonPictures::Set buttonPictures;
  FrameCountingView* openGLView = nullptr;

  ReaderModules fReaders;
  LoadJobs fLoads;
  Worlds fWorlds;
  // The order the next file given or dropped takes.
  int64 fNextOrder = 0;
  // The add-ons folders in the order their readers win over others of the
  // same name: the user's, then the program's.
  ReaderFolders fReaderFolders;
  std::vector<entry_ref> fStartRefs;
  std::vector<entry_ref> fMergeRefs;
  // The file given first: the world a snapshot shows.
  entry_ref fFirstRef;
  // Messages of command-line files posted but not handled yet.
  int32 fStartRefsPending = 0;
  std::unique_ptr<SnapshotTaker> fSnapshot;
  // The lines that only say what came and went (readers, worlds); those about
  // a file that cannot be read are printed always.
  bool fAnnouncing = true;
  int fExitStatus = 0;
  bool fSnapshotViewOnly = false;
  // The 3-D view's size asked for, 0 x 0 for the built one.
  BPoint fSnapshotViewSize;
  bigtime_t fLoadTimeLimit = 0;
  // The 3-D view's frame count when the world on show was last shown: a
  // later frame is its picture.
  int64 fFramesAtShow = 0;
  bool fStartLighting = true;
  bool fStartSmooth = false;
  bigtime_t fMergeShowInterval = 200000;
  bigtime_t fLastMergeShown = 0;
  bool fMergeHeldBack = false;
  std::unique_ptr<VelurnFilePanel> fFilePanel;
  // Loads that read a world's file again, and the world they are for.
  struct Reload {
    int64 serial;
    World* world;
  };
  std::map<const LoadJob*, Reload> fReloads;
  // In this looper; null until built.
  std::unique_ptr<FileFollower> fFollower;
  bool fFollowChanges = false;
};
