/*
 * Keeps the list of loads and decides which of them may run. A job goes in through Add and out
 * through TakeAt, and the places below maxRunning are the running ones, so each removal can move a
 * waiting job into a place and start it. The list, the file index and the closed flag share one
 * lock, which is let go before observers or jobs are called, because those calls can come back
 * into the list through JobChanged.
 */
#include "viewer/LoadJobs.h"

#include "platform/storage/Entry.h"

namespace {

// The file behind a ref, links followed; an invalid node when there is none.
node_ref node_of(const entry_ref& ref)
{
  BEntry entry(&ref, true);
  node_ref node;
  if (entry.GetNodeRef(&node) != B_OK)
    return node_ref();
  return node;
}

bool valid(const node_ref& node)
{
  return node.node != ino_t(-1);
}

}  // namespace

LoadJobs::LoadJobs(int32 n)
{
  SetMaxRunning(n);
}

LoadJobs::~LoadJobs()
{
  Close();
}

void LoadJobs::SetMaxRunning(int32 n)
{
  // At least one place is kept, so the index maxRunning - 1 in TakeAt is never negative.
  maxRunning = n > 0 ? n : 1;
}

int32 LoadJobs::Count() const
{
  std::lock_guard<std::mutex> guard(fLock);
  return int32(fJobs.size());
}

LoadJob* LoadJobs::At(int32 index) const
{
  std::lock_guard<std::mutex> guard(fLock);
  return index >= 0 && size_t(index) < fJobs.size() ? fJobs[size_t(index)].get() : nullptr;
}

bool LoadJobs::Has(const entry_ref& ref) const
{
  node_ref node = node_of(ref);
  std::lock_guard<std::mutex> guard(fLock);
  return valid(node) && fFiles.count(node) > 0;
}

// The observers and the start come after the lock: the observers lock
// their window, and a start reports to the list.
LoadJob* LoadJobs::Add(std::unique_ptr<LoadJob> job)
{
  if (job == nullptr)
    return nullptr;
  // The file is looked up before the lock is taken, so no other thread waits for the disk.
  node_ref node = node_of(job->GetRef());
  LoadJob* added = job.get();
  int32 index;
  {
    std::lock_guard<std::mutex> guard(fLock);
    // A job whose file cannot be found has no valid node and is listed without a check for
    // duplicates.
    if (fClosed || (valid(node) && fFiles.count(node) > 0))
      return nullptr;
    if (valid(node)) {
      fFiles.insert(node);
      fFileOf[added] = node;
    }
    added->fOwner = this;
    fJobs.push_back(std::move(job));
    index = int32(fJobs.size()) - 1;
  }
  // Observers hear of the job before it starts, so its row can exist before its first report.
  fObservers.Added(index);
  if (index < maxRunning && added->Start())
    added->Resume();
  return added;
}

std::unique_ptr<LoadJob> LoadJobs::TakeAt(int32 index)
{
  std::unique_ptr<LoadJob> job;
  LoadJob* next = nullptr;
  {
    std::lock_guard<std::mutex> guard(fLock);
    if (index < 0 || size_t(index) >= fJobs.size())
      return nullptr;
    job = std::move(fJobs[size_t(index)]);
    fJobs.erase(fJobs.begin() + index);
    if (auto found = fFileOf.find(job.get()); found != fFileOf.end()) {
      fFiles.erase(found->second);
      fFileOf.erase(found);
    }
    // With maxRunning 2 and three jobs, taking index 0 leaves two, and the job now at index 1 was
    // waiting at 2: it is the next to run. A closed list starts nothing.
    if (!fClosed && int32(fJobs.size()) >= maxRunning)
      next = fJobs[size_t(maxRunning - 1)].get();
  }
  fObservers.Removed(index);
  if (next != nullptr) {
    if (!next->HasThread())
      next->Start();
    if (!next->IsRunning())
      next->Resume();
  }
  return job;
}

std::unique_ptr<LoadJob> LoadJobs::Take(const void* address, int64 serial)
{
  int32 index = -1;
  {
    std::lock_guard<std::mutex> guard(fLock);
    for (size_t i = 0; i < fJobs.size() && index < 0; i++) {
      // A new job can be allocated where a deleted one was, so the serial number has to match as
      // well as the address.
      if (static_cast<const void*>(fJobs[i].get()) == address && fJobs[i]->Serial() == serial)
        index = int32(i);
    }
  }
  // TakeAt takes the same lock, which is not recursive, so it is called after the search has let
  // go of it.
  return index >= 0 ? TakeAt(index) : nullptr;
}

int32 LoadJobs::CountBusy() const
{
  int32 busy = 0;
  for (LoadJob* job : Listed()) {
    if (job->IsBusy())
      busy++;
  }
  return busy;
}

// Only the application thread deletes jobs, and it is the one asking.
void LoadJobs::ForgetMergeTarget(const pScene* scene)
{
  for (LoadJob* job : Listed())
    job->ForgetMergeTarget(scene);
}

// The jobs stop first, so that none starts as the others leave.
void LoadJobs::Close()
{
  {
    std::lock_guard<std::mutex> guard(fLock);
    fClosed = true;
  }
  for (LoadJob* job : Listed()) {
    if (job->HasThread())
      job->Stop(true);
  }
  // Taking from the end leaves the indexes of the remaining jobs unchanged.
  while (Count() > 0)
    TakeAt(Count() - 1);
}

bool LoadJobs::IsClosed() const
{
  std::lock_guard<std::mutex> guard(fLock);
  return fClosed;
}

void LoadJobs::JobChanged(LoadJob* job)
{
  int32 index = -1;
  {
    std::lock_guard<std::mutex> guard(fLock);
    for (size_t i = 0; i < fJobs.size() && index < 0; i++) {
      if (fJobs[i].get() == job)
        index = int32(i);
    }
  }
  // A job that is no longer listed has no index, and its change is dropped.
  if (index >= 0)
    fObservers.Changed(index);
}

std::vector<LoadJob*> LoadJobs::Listed() const
{
  std::lock_guard<std::mutex> guard(fLock);
  std::vector<LoadJob*> jobs;
  for (const auto& job : fJobs)
    jobs.push_back(job.get());
  return jobs;
}
