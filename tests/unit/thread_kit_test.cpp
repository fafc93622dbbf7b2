#include "threads/thread_kit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <stop_token>
#include <thread>

#include "check/dispatcher.h"
#include "tests/support/eventually.h"
#include "tests/support/thread_kit_probe.h"
#include "threads/stop_link.h"
#include "threads/wait.h"

namespace articlecheck {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// A routine that counts checkpoints passed until it is stopped.
ThreadKit::Routine CountForever(std::atomic<int>* passes) {
  return [passes](int) {
    for (;;) {
      passes->fetch_add(1);
      PumpPendingInput();
      std::this_thread::sleep_for(milliseconds(1));
    }
  };
}

TEST(ThreadKitTest, HandleZeroAndClosedHandlesAreRefused) {
  ThreadKit kit;
  EXPECT_FALSE(kit.Terminate(kNoThread));
  EXPECT_FALSE(kit.Suspend(kNoThread));
  EXPECT_FALSE(kit.Resume(kNoThread));
  EXPECT_FALSE(kit.CloseThread(kNoThread));
  EXPECT_FALSE(kit.WaitThread(kNoThread, milliseconds(1)));
  EXPECT_EQ(kit.ThreadState(kNoThread), ThreadStatus::kUnknown);
  EXPECT_EQ(kit.ExitCode(kNoThread), 0);
  EXPECT_EQ(kit.ThreadState(12345), ThreadStatus::kUnknown);

  ThreadHandle handle = kNoThread;
  ASSERT_TRUE(kit.StartThread([](int) {}, 0, &handle, true));
  ASSERT_TRUE(kit.WaitThread(handle, kHang));
  EXPECT_TRUE(kit.CloseThread(handle));
  EXPECT_FALSE(kit.CloseThread(handle));
  EXPECT_FALSE(kit.Terminate(handle));
  EXPECT_EQ(kit.ThreadState(handle), ThreadStatus::kUnknown);
  EXPECT_EQ(kit.ExitCode(handle), 0);
}

TEST(ThreadKitTest, StateAndExitCodeFollowTheThread) {
  ThreadKit kit;
  std::atomic<bool> release{false};
  std::atomic<int> argument{-1};
  ThreadHandle handle = kNoThread;
  ASSERT_TRUE(kit.StartThread(
      [&](int value) {
        argument = value;
        while (!release) std::this_thread::sleep_for(milliseconds(1));
      },
      42, &handle, true));
  EXPECT_NE(handle, kNoThread);
  EXPECT_EQ(kit.ThreadState(handle), ThreadStatus::kRunning);
  EXPECT_EQ(kit.ExitCode(handle), kStillActive);
  EXPECT_FALSE(kit.WaitThread(handle, milliseconds(5)));

  release = true;
  ASSERT_TRUE(kit.WaitThread(handle, kHang));
  EXPECT_EQ(argument, 42);
  EXPECT_EQ(kit.ThreadState(handle), ThreadStatus::kEnded);
  EXPECT_EQ(kit.ExitCode(handle), 0);
  // An open handle of an ended thread may still be terminated: nothing is left
  // to stop, and the stop sequence goes on to the workers.
  EXPECT_TRUE(kit.Terminate(handle));
}

TEST(ThreadKitTest, UnkeptHandleIsZeroAndEndedRecordsAreDropped) {
  ThreadKit kit;
  std::atomic<bool> ran{false};
  ThreadHandle handle = 99;
  ASSERT_TRUE(kit.StartThread([&](int) { ran = true; }, 0, &handle, false));
  EXPECT_EQ(handle, kNoThread);
  EXPECT_TRUE(Eventually([&] { return ran.load(); }));

  // Ended threads whose handles are closed are joined when the next thread
  // starts or a handle closes, so the records of a long session stay few.
  for (int i = 0; i < 20; ++i) {
    ThreadHandle kept = kNoThread;
    ASSERT_TRUE(kit.StartThread([](int) {}, 0, &kept, true));
    ASSERT_TRUE(kit.WaitThread(kept, kHang));
    ASSERT_TRUE(kit.CloseThread(kept));
  }
  EXPECT_LE(ThreadKitProbe::RecordCount(kit), 1u);
}

TEST(ThreadKitTest, SuspendHoldsTheThreadAtItsNextCheckpointUntilResumed) {
  ThreadKit kit;
  std::atomic<int> passes{0};
  ThreadHandle handle = kNoThread;
  ASSERT_TRUE(kit.StartThread(CountForever(&passes), 0, &handle, true));
  ASSERT_TRUE(Eventually([&] { return passes > 0; }));

  EXPECT_TRUE(kit.Suspend(handle));   // 0 -> 1
  EXPECT_FALSE(kit.Suspend(handle));  // 1 -> 2
  // At most the pass in progress completes after the suspension.
  std::this_thread::sleep_for(milliseconds(20));
  int held_at = passes;
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_EQ(passes, held_at);

  EXPECT_FALSE(kit.Resume(handle));  // 2 -> 1: still suspended
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_EQ(passes, held_at);
  EXPECT_TRUE(kit.Resume(handle));  // 1 -> 0: runs again
  EXPECT_FALSE(kit.Resume(handle));
  EXPECT_TRUE(Eventually([&] { return passes > held_at; }));

  // Terminate also ends a suspended thread.
  EXPECT_TRUE(kit.Suspend(handle));
  EXPECT_TRUE(kit.Terminate(handle));
  EXPECT_TRUE(kit.WaitThread(handle, kHang));
  EXPECT_EQ(kit.ThreadState(handle), ThreadStatus::kEnded);
}

TEST(ThreadKitTest, StoppedThreadReleasesTheLockItHolds) {
  ThreadKit kit;
  KitLock lock;
  std::atomic<bool> holding{false};
  ThreadHandle holder = kNoThread;
  ASSERT_TRUE(kit.StartThread(
      [&](int) {
        LockHolder hold(lock);
        holding = true;
        Delay();  // practically for ever
      },
      0, &holder, true));
  ASSERT_TRUE(Eventually([&] { return holding.load(); }));

  // A second thread waiting for the lock can be stopped while it waits.
  std::atomic<bool> entered{false};
  ThreadHandle waiter = kNoThread;
  ASSERT_TRUE(kit.StartThread(
      [&](int) {
        LockHolder hold(lock);
        entered = true;
      },
      0, &waiter, true));
  EXPECT_FALSE(kit.WaitThread(waiter, milliseconds(20)));
  EXPECT_TRUE(kit.Terminate(waiter));
  EXPECT_TRUE(kit.WaitThread(waiter, kHang));
  EXPECT_FALSE(entered);

  EXPECT_TRUE(kit.Terminate(holder));
  EXPECT_TRUE(kit.WaitThread(holder, kHang));
  // The unwound holder left the lock: it can be taken again.
  lock.Enter();
  lock.Leave();
}

TEST(ThreadKitTest, LinkedStopAndDestructionStopEveryThread) {
  std::atomic<int> passes{0};
  std::stop_source parent;
  auto kit = std::make_unique<ThreadKit>();
  ThreadHandle linked = kNoThread;
  ASSERT_TRUE(kit->StartThread(CountForever(&passes), 0, &linked, true, parent.get_token()));
  parent.request_stop();
  EXPECT_TRUE(kit->WaitThread(linked, kHang));

  // A thread started from a stopped token never gets past its first checkpoint.
  std::atomic<bool> passed{false};
  ThreadHandle late = kNoThread;
  ASSERT_TRUE(kit->StartThread(
      [&](int) {
        PumpPendingInput();
        passed = true;
      },
      0, &late, true, parent.get_token()));
  EXPECT_TRUE(kit->WaitThread(late, kHang));
  EXPECT_FALSE(passed);

  // The destructor stops and joins threads that would otherwise wait for ever,
  // handle kept or not.
  ThreadHandle forever = kNoThread;
  ASSERT_TRUE(kit->StartThread([](int) { Delay(); }, 0, &forever, true));
  ASSERT_TRUE(kit->StartThread([](int) { Delay(); }, 0, nullptr, false));
  kit.reset();
}

TEST(StopLinkTest, PassesAStopOnOnlyWhileItLives) {
  {  // A token already stopped is passed on at once.
    std::stop_source from, to;
    from.request_stop();
    StopLink link(from.get_token(), to);
    EXPECT_TRUE(to.stop_requested());
  }
  {  // A later stop is passed on.
    std::stop_source from, to;
    StopLink link(from.get_token(), to);
    EXPECT_FALSE(to.stop_requested());
    from.request_stop();
    EXPECT_TRUE(Eventually([&] { return to.stop_requested(); }));
  }
  {  // A stop after the link has ended is not; nor one of a token that cannot stop.
    std::stop_source from, to;
    std::optional<StopLink> link(std::in_place, from.get_token(), to);
    StopLink never(std::stop_token(), to);
    link.reset();
    from.request_stop();
    std::this_thread::sleep_for(milliseconds(50));
    EXPECT_FALSE(to.stop_requested());
  }
}

// Links ended while another thread stops their token: the end never waits
// for good, and a link never stops anything its token did not ask for.
TEST(StopLinkTest, EndingWhileTheTokenStopsNeitherHangsNorInventsAStop) {
  for (int round = 0; round < 300; ++round) {
    std::stop_source from, to, unrelated;
    std::optional<StopLink> link(std::in_place, from.get_token(), to);
    std::optional<StopLink> idle(std::in_place, unrelated.get_token(), std::stop_source());
    std::thread stopper([&] { from.request_stop(); });
    if (round % 2 == 0) std::this_thread::yield();
    link.reset();
    idle.reset();
    stopper.join();
    ASSERT_FALSE(unrelated.stop_requested());
    ASSERT_TRUE(!to.stop_requested() || from.stop_requested());
  }
}

TEST(DelayTest, LengthFollowsTheUnitTable) {
  using std::chrono::duration_cast;
  struct Case {
    std::optional<int> duration;
    DelayUnit unit;
    std::int64_t milliseconds;
  } const cases[] = {
      {50, DelayUnit::kMilliseconds, 50},
      {2, DelayUnit::kSeconds, 2000},
      {1, DelayUnit::kMinutes, 60000},
      {1, DelayUnit::kHours, 3600000},
      {3, DelayUnit{7}, 21},
      {0, DelayUnit::kMilliseconds, 0},
      {-5, DelayUnit::kMilliseconds, 0},
      {5, DelayUnit{-1}, 0},
      {std::nullopt, DelayUnit::kSeconds, 0},  // an absent duration counts as 0 with a unit
      {std::nullopt, DelayUnit::kMilliseconds, 18000000LL * 18000000LL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "duration " << c.duration.value_or(-1) << " unit " << static_cast<int>(c.unit));
    EXPECT_EQ(duration_cast<milliseconds>(DelayLength(c.duration, c.unit)).count(), c.milliseconds);
  }
  // Sub-millisecond resolution: 100 ns ticks.
  EXPECT_EQ(DelayLength(1, DelayUnit::kMilliseconds).count(), 10000);
}

TEST(DelayTest, WaitsAtLeastItsLength) {
  auto start = Clock::now();
  EXPECT_TRUE(Delay(30));
  EXPECT_GE(Clock::now() - start, milliseconds(30));
  start = Clock::now();
  EXPECT_TRUE(Delay(3, DelayUnit{7}));
  EXPECT_GE(Clock::now() - start, milliseconds(21));
}

TEST(DelayTest, EndsEarlyOnlyForAStop) {
  ThreadKit kit;
  std::atomic<bool> returned{false};
  ThreadHandle handle = kNoThread;
  ASSERT_TRUE(kit.StartThread(
      [&](int) {
        Delay(1, DelayUnit::kMinutes);
        returned = true;
      },
      0, &handle, true));
  EXPECT_FALSE(kit.WaitThread(handle, milliseconds(30)));
  EXPECT_TRUE(kit.Terminate(handle));
  EXPECT_TRUE(kit.WaitThread(handle, kHang));
  // It left by unwinding, not by returning.
  EXPECT_FALSE(returned);
}

TEST(MatchThresholdTest, SeventyPercentTruncated) {
  const int counts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20};
  const int thresholds[] = {0, 0, 1, 2, 2, 3, 4, 4, 5, 6, 7, 14};
  for (size_t i = 0; i < std::size(counts); ++i) {
    SCOPED_TRACE(counts[i]);
    EXPECT_EQ(MatchThreshold(counts[i]), thresholds[i]);
  }
}

}  // namespace
}  // namespace articlecheck
