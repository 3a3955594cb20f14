#pragma once

#include "viewer/ButtonPictures.h"
#include "viewer/lists/ListOfViews.h"
#include "platform/storage/Node.h"

#include <map>
#include <set>

class LoaderItem;
class pScene;
struct entry_ref;

// The loaders of the load window in arrival order; the first maxRunning
// of them may read. Called with the load window locked.
class LoadersRoster : public ListOfViews {
public:
  LoadersRoster(BView* container, const char* name, uint32 bars, int32 maxRunning);
  virtual ~LoadersRoster();

  void SetMaxRunning(int32 n);
  // The faces each added loader's buttons get; kept by the caller.
  void SetButtonPictures(const ButtonPictures::Set* pictures);
  // Compares the files behind the refs (device and inode), links followed.
  bool HasLoader(const entry_ref& ref) const;
  // Shows the window for the first loader; starts the loader when a
  // running slot is free.
  bool AddLoader(LoaderItem* item);
  // Starts the next waiting loader; hides the window after the last one.
  BView* RemoveLoaderAt(int32 index);
  BView* RemoveLoader(LoaderItem* item);

  // The listed loader at that address, or null; the address may be stale,
  // it is only compared.
  LoaderItem* FindLoader(const void* address) const;
  // Loaders still to report their end.
  int32 CountBusy() const;
  void ForgetMergeTarget(const pScene* scene);

private:
  int32 maxRunning = 1;
  const ButtonPictures::Set* fButtonPictures = nullptr;
  // The files of the listed loaders, kept so that a new file is checked in
  // constant time, not against every listed loader.
  std::set<node_ref> fFiles;
  std::map<const BView*, node_ref> fFileOf;
};
