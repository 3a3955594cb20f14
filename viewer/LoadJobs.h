#pragma once

#include "platform/storage/Node.h"
#include "viewer/LoadJob.h"
#include "viewer/lists/ListObserver.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

// The loads in arrival order; the first kMaxRunning of them may read. Loads
// are added and taken out on the application thread; the loads' threads and
// the load window read the list, under its lock, a leaf.
class LoadJobs {
public:
  static constexpr int32 kMaxRunning = 2;

  explicit LoadJobs(int32 maxRunning = kMaxRunning);
  // Closes first.
  ~LoadJobs();

  ListObservers& Observers() { return fObservers; }
  void SetMaxRunning(int32 n);

  int32 Count() const;
  // Valid until the application thread takes the job out.
  LoadJob* At(int32 index) const;
  // Compares the files behind the refs (device and inode), links followed.
  bool Has(const entry_ref& ref) const;
  // Lists the job after the others and starts it when a running place is
  // free; null when refused (a job of that file is listed, or the list is
  // closed): the job is deleted then.
  LoadJob* Add(std::unique_ptr<LoadJob> job);
  // Takes the listed job at that address with that serial number out, and
  // starts the next waiting one; null when there is none (the address may be
  // stale: it is only compared).
  std::unique_ptr<LoadJob> Take(const void* address, int64 serial);
  // Jobs still to report their end.
  int32 CountBusy() const;
  void ForgetMergeTarget(const pScene* scene);
  // Stops every job, waiting for its thread, and lets go of all; no job is
  // taken after that.
  void Close();
  bool IsClosed() const;

private:
  friend class LoadJob;

  void JobChanged(LoadJob* job);
  std::unique_ptr<LoadJob> TakeAt(int32 index);
  std::vector<LoadJob*> Listed() const;

  int32 maxRunning = kMaxRunning;
  mutable std::mutex fLock;
  std::vector<std::unique_ptr<LoadJob>> fJobs;
  // The files of the listed jobs, kept so that a new file is checked in
  // constant time, not against every listed job.
  std::set<node_ref> fFiles;
  std::map<const LoadJob*, node_ref> fFileOf;
  bool fClosed = false;
  ListObservers fObservers;
};
