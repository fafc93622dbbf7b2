// The hand-over of view updates from a check's threads to the window's
// thread, with the window's thread played by the test's own.
#include "app/shared/view_updates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace articlecheck {
namespace {

class ViewUpdatesTest : public ::testing::Test {
 protected:
  std::atomic<int> wakes_{0};
  ViewUpdates updates_{[this] { ++wakes_; }};
  std::vector<std::string> done_;  // what the updates did, in order; window's thread only
};

TEST_F(ViewUpdatesTest, UpdatesRunInCallOrderAndOneWakeServesABatch) {
  updates_.Post([this] { done_.push_back("a"); });
  updates_.Post([this] { done_.push_back("b"); });
  EXPECT_EQ(wakes_, 1) << "the window is woken once until it runs the queue";
  EXPECT_TRUE(done_.empty()) << "nothing runs before the window's thread asks";
  updates_.RunPending();
  EXPECT_EQ(done_, (std::vector<std::string>{"a", "b"}));
  updates_.Post([this] { done_.push_back("c"); });
  EXPECT_EQ(wakes_, 2);
  updates_.RunPending();
  updates_.RunPending();
  EXPECT_EQ(done_, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(ViewUpdatesTest, EachThreadsRowsAndTextsArriveInItsOrder) {
  // Four threads add a row and set its text, as reporting workers do; every
  // row exists before its text arrives and each text lands on its own row.
  std::vector<std::string> rows;
  std::atomic<int> finished{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, &rows, &finished, t] {
      for (int i = 0; i < 50; ++i) {
        const int row = updates_.AddRow([&rows] { rows.emplace_back(); });
        const std::string text = std::to_string(t) + ":" + std::to_string(i);
        updates_.PostForRow([&rows, row, text] {
          ASSERT_LT(static_cast<size_t>(row), rows.size());
          rows[row] = text;
        });
      }
      ++finished;
    });
  }
  // The window's thread runs the queue while the threads still fill it.
  while (finished < 4) {
    updates_.RunPending();
    std::this_thread::yield();
  }
  for (std::thread& thread : threads) thread.join();
  updates_.RunPending();
  ASSERT_EQ(rows.size(), 200u);
  std::vector<int> next(4, 0);
  for (const std::string& text : rows) ASSERT_FALSE(text.empty());
  // Each thread's texts come in its own order.
  for (const std::string& text : rows) {
    const int t = text[0] - '0';
    EXPECT_EQ(text, std::to_string(t) + ":" + std::to_string(next[t]++));
  }
}

TEST_F(ViewUpdatesTest, EmptyingTheListDropsUpdatesForItsOldRows) {
  std::vector<std::string> rows;
  int row = -1;
  std::thread([&] {
    row = updates_.AddRow([&rows] { rows.emplace_back(); });
    updates_.PostForRow([&rows] { rows.back() = "old"; });
  }).join();
  EXPECT_EQ(row, 0);
  updates_.Post([this] { done_.push_back("status"); });
  updates_.NewGeneration();  // the Check button empties the list
  // The old check's thread goes on writing to the row it added.
  std::thread([&] { updates_.PostForRow([&rows] { rows.back() = "late"; }); }).join();
  // A new check's thread numbers from 0 again.
  std::thread([&] {
    row = updates_.AddRow([&rows] { rows.emplace_back(); });
    updates_.PostForRow([&rows] { rows.back() = "new"; });
  }).join();
  EXPECT_EQ(row, 0);
  updates_.RunPending();
  EXPECT_EQ(rows, (std::vector<std::string>{"new"}));
  EXPECT_EQ(done_, (std::vector<std::string>{"status"})) << "updates of no row are kept";
}

TEST_F(ViewUpdatesTest, NothingIsQueuedOrRunAfterClose) {
  updates_.Post([this] { done_.push_back("queued before"); });
  updates_.Close();
  const int wakes = wakes_;
  std::thread([this] {
    updates_.Post([this] { done_.push_back("after"); });
    updates_.AddRow([this] { done_.push_back("row"); });
  }).join();
  updates_.RunPending();
  EXPECT_TRUE(done_.empty());
  EXPECT_EQ(wakes_, wakes) << "a closed window is never woken";
}

}  // namespace
}  // namespace articlecheck
