/*
 * Tests the list of loads: how many run at once, what is refused, and what observers are told. Job
 * writes a small file and makes a load of it with the slow reader, jobs takes it over, and
 * recorder notes each change. Load threads also call the recorder, so its mutex guards both of its
 * vectors. The list has to be closed before the files are removed.
 */
#include "viewer/LoadJobs.h"

#include "addons/contract/ReaderHost.h"
#include "platform/storage/Entry.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool wait_until(const std::function<bool()>& done)
{
  // Twenty seconds in microseconds, with a look every two milliseconds.
  bigtime_t deadline = system_time() + 20000000;
  while (!done() && system_time() < deadline)
    snooze(2000);
  // Asks once more, so that a condition met just as the time ran out still counts.
  return done();
}

// What a list would have been told, in order.
class Recorder : public ListObserver {
public:
  void ItemAdded(int32 index) override { Note("added " + std::to_string(index)); }
  void ItemRemoved(int32 index) override { Note("removed " + std::to_string(index)); }
  void ItemChanged(int32 index) override
  {
    std::lock_guard<std::mutex> guard(lock);
    changed.push_back(index);
  }

  // Returns a copy made under the lock, so the caller can compare it while threads go on
  // reporting.
  std::vector<std::string> Structure()
  {
    std::lock_guard<std::mutex> guard(lock);
    return structure;
  }

  std::mutex lock;
  std::vector<std::string> structure;
  std::vector<int32> changed;

private:
  void Note(const std::string& what)
  {
    std::lock_guard<std::mutex> guard(lock);
    structure.push_back(what);
  }
};

// Loads of the tests' slow reader, whose files load until released, with no
// window and no application: the list of loads alone.
class LoadJobsTest : public testing::Test {
protected:
  void SetUp() override
  {
    char self[PATH_MAX];
    // readlink adds no terminating zero, so the string below is built from the length it returns.
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    ASSERT_GT(length, 0);
    fs::path bin = fs::path(std::string(self, size_t(length))).parent_path();
    reader = ReaderImage::Open((bin / "app-test-add-ons" / "slow-reader").c_str());
    ASSERT_NE(reader, nullptr);
    // A writable array, since mkdtemp puts the name it chose in place of the X's.
    char dir[] = "/tmp/velurn-loads-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    folder = dir;
    jobs.Observers().Add(&recorder);
  }
  void TearDown() override
  {
    jobs.Close();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  std::unique_ptr<LoadJob> Job(const std::string& name)
  {
    std::string path = folder + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is there before its
    // ref is taken. Calling Job twice with one name gives the same file, which is how a double
    // load is made.
    std::ofstream(path) << "velurn_slow\n";
    entry_ref ref;
    EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
    auto job = std::make_unique<LoadJob>(reader->NewQuietParser(), ref, nullptr);
    job->HoldImage(reader);
    return job;
  }

  ReaderImageUse reader;
  std::string folder;
  Recorder recorder;
  // Declared last and so destroyed first, while the recorder and the reader's image still exist.
  LoadJobs jobs;
};

}  // namespace

TEST_F(LoadJobsTest, TheFirstLoadsRunAndTheOthersWaitForAPlace)
{
  std::vector<LoadJob*> added;
  // The bound is included, which makes one load more than may run, and that one has to wait.
  for (int32 i = 0; i <= LoadJobs::kMaxRunning; i++)
    added.push_back(jobs.Add(Job("f" + std::to_string(i) + ".slow")));
  ASSERT_EQ(jobs.Count(), LoadJobs::kMaxRunning + 1);
  for (int32 i = 0; i < LoadJobs::kMaxRunning; i++)
    EXPECT_TRUE(added[size_t(i)]->HasThread()) << i;
  LoadJob* waiting = added.back();
  EXPECT_FALSE(waiting->HasThread());
  EXPECT_EQ(jobs.CountBusy(), LoadJobs::kMaxRunning + 1);

  EXPECT_EQ(jobs.Add(Job("f0.slow")), nullptr) << "a second load of a file";
  // Take wants the pointer and the serial to match; with the wrong serial the load stays in the
  // list.
  EXPECT_EQ(jobs.Take(added[0], added[0]->Serial() + 1), nullptr) << "a stale serial";
  std::unique_ptr<LoadJob> taken = jobs.Take(added[0], added[0]->Serial());
  ASSERT_EQ(taken.get(), added[0]);
  EXPECT_TRUE(waiting->HasThread()) << "the waiting load takes the place";
  EXPECT_FALSE(jobs.Has(taken->GetRef()));
  taken.reset();

  // With a limit of 2 this would be added 0, added 1, added 2, removed 0. The refused second load
  // and the stale Take leave no trace.
  std::vector<std::string> told;
  for (int32 i = 0; i <= LoadJobs::kMaxRunning; i++)
    told.push_back("added " + std::to_string(i));
  told.push_back("removed 0");
  EXPECT_EQ(recorder.Structure(), told);
}

TEST_F(LoadJobsTest, ClosingStopsEveryLoadAndRefusesNewOnes)
{
  LoadJob* running = jobs.Add(Job("a.slow"));
  ASSERT_NE(running, nullptr);
  EXPECT_TRUE(running->HasThread());
  // The thread tells of its start and its reports, from its own thread.
  EXPECT_TRUE(wait_until([&] { return running->State().reports > 0; }));
  jobs.Close();
  EXPECT_TRUE(jobs.IsClosed());
  EXPECT_EQ(jobs.Count(), 0);
  EXPECT_EQ(jobs.Add(Job("b.slow")), nullptr);
  std::lock_guard<std::mutex> guard(recorder.lock);
  EXPECT_FALSE(recorder.changed.empty());
  // Only one load was ever in the list, so each change must name place 0.
  for (int32 index : recorder.changed)
    EXPECT_EQ(index, 0);
}
