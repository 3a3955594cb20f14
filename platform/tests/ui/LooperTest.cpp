/*
 * Runs loopers on real threads and checks message dispatch, locking, quitting and timed sending. A
 * test shares data with a looper's thread either under the looper's lock, as with the vectors
 * RecordingLooper fills, or through atomics it polls in short sleeps with an upper bound. The
 * loopers come from new and are not deleted by the tests: a test locks one and calls Quit, or the
 * looper quits itself. After that the pointer is good only for calls that check whether it is
 * still valid.
 */
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/app/MessageRunner.h"
#include "platform/app/Messenger.h"
#include "platform/support/Autolock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

const uint32 kWork = 0x776f726b;

// Records what it handles and in which thread; releases `done` after
// `expected` messages.
class RecordingLooper : public BLooper {
public:
  explicit RecordingLooper(int32 expected) : BLooper("recorder"), fExpected(expected)
  {
    // Starts at zero, so WaitDone blocks until MessageReceived has recorded the last expected
    // message.
    fDone = create_sem(0, "done");
  }
  ~RecordingLooper() override { delete_sem(fDone); }

  void MessageReceived(BMessage* message) override
  {
    if (message->what != kWork)
      return;
    threads.push_back(find_thread(nullptr));
    // One message handled without the lock, or not reported as current, turns this false for good.
    sawCurrent = sawCurrent && CurrentMessage() == message && IsLocked();
    // Packs sender and sequence into one number: poster 2 with seq 37 gives 2037. Sequences must
    // stay below 1000, or the two could not be split again.
    order.push_back(message->GetInt32("poster", -1) * 1000 + message->GetInt32("seq", -1));
    if (int32(order.size()) == fExpected)
      release_sem(fDone);
  }

  // The timeout is five seconds in microseconds, so a lost message fails the test instead of
  // hanging it. MessageReceived releases the semaphore once, so only one wait can succeed.
  bool WaitDone() { return acquire_sem_etc(fDone, 1, B_RELATIVE_TIMEOUT, 5000000) == B_OK; }

  std::vector<thread_id> threads;
  std::vector<int32> order;
  bool sawCurrent = true;

private:
  int32 fExpected;
  sem_id fDone;
};

class Target : public BHandler {
public:
  Target() : BHandler("target") {}
  void MessageReceived(BMessage* message) override { received = message->what; }
  // Atomic because the test polls it from its own thread without locking the looper.
  std::atomic<uint32> received{0};
};

}  // namespace

TEST(Looper, DispatchesMessagesFromManyThreadsInItsOwnThread)
{
  const int posters = 4;
  const int each = 100;
  RecordingLooper* looper = new RecordingLooper(posters * each);
  thread_id loopThread = looper->Run();
  BMessenger messenger(looper);
  std::vector<std::thread> threads;
  for (int p = 0; p < posters; p++) {
    threads.emplace_back([&messenger, p] {
      for (int i = 0; i < each; i++) {
        BMessage message(kWork);
        message.AddInt32("poster", p);
        message.AddInt32("seq", i);
        messenger.SendMessage(&message);
      }
    });
  }
  for (std::thread& t : threads)
    t.join();
  ASSERT_TRUE(looper->WaitDone());
  // The semaphore is released from inside MessageReceived, so the last call may still be running.
  // Taking the lock waits for it to end, which the reads below and the null CurrentMessage depend
  // on.
  ASSERT_TRUE(looper->Lock());
  for (thread_id id : looper->threads)
    EXPECT_EQ(id, loopThread);
  EXPECT_TRUE(looper->sawCurrent);
  // Each poster's messages arrive in the order it sent them.
  std::vector<int32> last(posters, -1);
  // For 2037, the sequence 37 must exceed last[2]. Entries start at -1 so that sequence 0 passes;
  // messages of different posters may interleave freely.
  for (int32 code : looper->order) {
    EXPECT_GT(code % 1000, last[code / 1000]);
    last[code / 1000] = code % 1000;
  }
  EXPECT_EQ(looper->CurrentMessage(), nullptr);
  looper->Quit();
}

TEST(Looper, DeliversToTheNamedHandler)
{
  BLooper* looper = new BLooper("with handler");
  Target* target = new Target;
  looper->AddHandler(target);
  looper->Run();
  BMessenger toTarget(target);
  ASSERT_TRUE(toTarget.IsValid());
  BLooper* owner = nullptr;
  EXPECT_EQ(toTarget.Target(&owner), target);
  EXPECT_EQ(owner, looper);
  EXPECT_EQ(toTarget.SendMessage(kWork), B_OK);
  for (int i = 0; i < 500 && target->received == 0; i++)
    snooze(1000);
  EXPECT_EQ(target->received, kWork);
  BHandler stranger("stranger");
  BMessage message(kWork);
  // A handler that was never added to this looper is refused as a target.
  EXPECT_EQ(looper->PostMessage(&message, &stranger), B_MISMATCHED_VALUES);
  ASSERT_TRUE(looper->Lock());
  // Detached under the lock before it is deleted, so the looper is left with no pointer to a dead
  // handler.
  looper->RemoveHandler(target);
  delete target;
  looper->Quit();
}

TEST(Looper, LockTimesOutWhileAnotherThreadHoldsIt)
{
  BLooper* looper = new BLooper("locked");
  looper->Run();
  ASSERT_TRUE(looper->Lock());
  EXPECT_TRUE(looper->IsLocked());
  EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));
  status_t tried = B_OK;
  status_t timed = B_OK;
  std::thread other([&] {
    // A timeout of zero tries once and reports B_WOULD_BLOCK; a real wait that runs out reports
    // B_TIMED_OUT.
    tried = looper->LockWithTimeout(0);
    bigtime_t start = system_time();
    timed = looper->LockWithTimeout(30000);
    EXPECT_GE(system_time() - start, 25000);
  });
  // Joined before Unlock, so both attempts meet a held lock and their results are complete when
  // read.
  other.join();
  EXPECT_EQ(tried, B_WOULD_BLOCK);
  EXPECT_EQ(timed, B_TIMED_OUT);
  looper->Unlock();
  status_t later = B_ERROR;
  std::thread again([&] {
    later = looper->LockWithTimeout(1000000);
    if (later == B_OK)
      looper->Unlock();
  });
  again.join();
  EXPECT_EQ(later, B_OK);
  ASSERT_TRUE(looper->Lock());
  looper->Quit();
}

TEST(Looper, AutolockHoldsALooperForItsScope)
{
  BLooper* looper = new BLooper("scoped");
  looper->Run();
  {
    BAutolock lock(looper);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(looper->LockingThread(), find_thread(nullptr));
    std::thread([&] { EXPECT_EQ(looper->LockWithTimeout(0), B_WOULD_BLOCK); }).join();
  }
  EXPECT_FALSE(looper->IsLocked());
  BLooper* none = nullptr;
  EXPECT_FALSE(BAutolock(none).IsLocked());
  ASSERT_TRUE(looper->Lock());
  looper->Quit();
}

TEST(Looper, PostingToAQuitLooperFailsCleanly)
{
  BLooper* looper = new BLooper("short-lived");
  looper->Run();
  // Made while the looper lives, so the checks after Quit show how an existing messenger notices
  // the loss.
  BMessenger messenger(looper);
  ASSERT_TRUE(messenger.IsValid());
  ASSERT_TRUE(looper->Lock());
  looper->Quit();
  EXPECT_FALSE(messenger.IsValid());
  EXPECT_EQ(messenger.SendMessage(kWork), B_BAD_PORT_ID);
  EXPECT_FALSE(messenger.LockTarget());
  EXPECT_FALSE(BLooper::IsValid(looper));
  status_t status;
  EXPECT_FALSE(BLooper::LockLooper(looper, 1000, &status));
  EXPECT_EQ(status, B_BAD_VALUE);
}

TEST(Looper, QuitFromItsOwnThreadDeletesIt)
{
  class SelfQuitting : public BLooper {
  public:
    explicit SelfQuitting(std::atomic<bool>* gone) : BLooper("self"), fGone(gone) {}
    ~SelfQuitting() override { *fGone = true; }
    // Runs on the looper's own thread, so Quit destroys the object whose method is executing;
    // nothing may touch members after it.
    void MessageReceived(BMessage*) override { Quit(); }

  private:
    std::atomic<bool>* fGone;
  };
  std::atomic<bool> gone = false;
  BLooper* looper = new SelfQuitting(&gone);
  looper->Run();
  BMessenger messenger(looper);
  messenger.SendMessage(kWork);
  for (int i = 0; i < 1000 && !gone; i++)
    snooze(1000);
  EXPECT_TRUE(gone);
  EXPECT_EQ(messenger.SendMessage(kWork), B_BAD_PORT_ID);
}

TEST(MessageRunner, SendsItsCountAtItsIntervalAndNothingOnceDestroyed)
{
  RecordingLooper* looper = new RecordingLooper(3);
  looper->Run();
  BMessage work(kWork);
  work.AddInt32("seq", 7);
  bigtime_t start = system_time();
  {
    BMessageRunner runner(BMessenger(looper), &work, 20000, 3);
    ASSERT_EQ(runner.InitCheck(), B_OK);
    ASSERT_TRUE(looper->WaitDone());
    // Three intervals at the least before the third.
    EXPECT_GE(system_time() - start, 60000);
  }
  {
    // Stopped before its first interval is up: nothing is sent.
    BMessageRunner endless(BMessenger(looper), &work, 1000000);
  }
  // Longer than two 20 ms intervals, so a fourth message from the first runner would have time to
  // show up.
  snooze(50000);
  ASSERT_TRUE(looper->Lock());
  // The message has no "poster" field, so each entry is -1 * 1000 + 7.
  EXPECT_EQ(looper->order, (std::vector<int32>{-1000 + 7, -1000 + 7, -1000 + 7}));
  looper->Quit();
  EXPECT_EQ(BMessageRunner(BMessenger(), &work, 0).InitCheck(), B_BAD_VALUE);
}
