#include "check/worker_places.h"

#include <gtest/gtest.h>

namespace articlecheck {
namespace {

using std::chrono::milliseconds;
using Clock = WorkerPlaces::Clock;

TEST(WorkerPlacesTest, FourPlacesAndStartsAnIntervalApart) {
  WorkerPlaces places;
  const Clock::time_point t0 = Clock::now();
  EXPECT_EQ(places.TryTake(t0), milliseconds(0));
  EXPECT_EQ(places.RunningCount(), 1);

  // Too soon after the last start: what is left of the interval, rounded up.
  struct Case {
    Clock::duration after;  // since the last start
    milliseconds wait;
  } const soon[] = {
      {milliseconds(0), milliseconds(50)},
      {milliseconds(1), milliseconds(49)},
      {std::chrono::microseconds(49500), milliseconds(1)},
      {milliseconds(49), milliseconds(1)},
  };
  for (const Case& c : soon) {
    SCOPED_TRACE(std::chrono::duration_cast<std::chrono::microseconds>(c.after).count());
    EXPECT_EQ(places.TryTake(t0 + c.after), c.wait);
    EXPECT_EQ(places.RunningCount(), 1) << "nothing taken";
  }

  Clock::time_point at = t0;
  for (int running = 2; running <= 4; ++running) {
    at += milliseconds(50);
    EXPECT_EQ(places.TryTake(at), milliseconds(0));
    EXPECT_EQ(places.RunningCount(), running);
  }
  // All four taken: a full interval, however long ago the last start was.
  EXPECT_EQ(places.TryTake(at + milliseconds(500)), milliseconds(50));
  EXPECT_EQ(places.RunningCount(), 4);

  // A place given back (by a worker of any check) can be taken again.
  places.GiveBack();
  EXPECT_EQ(places.RunningCount(), 3);
  EXPECT_EQ(places.TryTake(at + milliseconds(20)), milliseconds(30));
  EXPECT_EQ(places.TryTake(at + milliseconds(500)), milliseconds(0));
  EXPECT_EQ(places.RunningCount(), 4);
}

// A longer interval (search_interval_ms) spaces the starts by itself; one
// below the usual spacing is taken as that spacing.
TEST(WorkerPlacesTest, AnIntervalOfItsOwnButNeverBelowTheUsualSpacing) {
  struct Case {
    int interval_ms;
    milliseconds after;
    milliseconds wait;
  } const cases[] = {
      {200, milliseconds(50), milliseconds(150)}, {200, milliseconds(199), milliseconds(1)},
      {200, milliseconds(200), milliseconds(0)},  {10, milliseconds(10), milliseconds(40)},
      {0, milliseconds(49), milliseconds(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interval_ms);
    WorkerPlaces places;
    const WorkerPlaces::Clock::time_point t0 = WorkerPlaces::Clock::now();
    ASSERT_EQ(places.TryTake(t0, c.interval_ms), milliseconds(0));
    EXPECT_EQ(places.TryTake(t0 + c.after, c.interval_ms), c.wait);
  }
}

}  // namespace
}  // namespace articlecheck
