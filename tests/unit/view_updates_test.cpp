// The hand-over of view updates from a check's threads to the window's
// thread, with the window's thread played by the test's own.
#include "app/shared/view_updates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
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

TEST_F(ViewUpdatesTest, EachThreadsRowsArriveInItsOrderUnderTheNumbersHandedOut) {
  // Four threads add rows, as reporting workers do; each row lands at the
  // number AddRow handed out for it, and each thread's rows in its order.
  std::vector<std::string> rows;
  std::atomic<int> finished{0};
  std::vector<std::vector<std::pair<int, std::string>>> numbered(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([this, &rows, &finished, &numbered, t] {
      for (int i = 0; i < 50; ++i) {
        const std::string text = std::to_string(t) + ":" + std::to_string(i);
        const int row = updates_.AddRow([&rows, text] { rows.push_back(text); });
        numbered[t].emplace_back(row, text);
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
  for (const auto& rows_of_thread : numbered) {
    for (const auto& [row, text] : rows_of_thread) {
      ASSERT_LT(static_cast<size_t>(row), rows.size());
      EXPECT_EQ(rows[row], text);
    }
  }
  // Each thread's texts come in its own order.
  std::vector<int> next(4, 0);
  for (const std::string& text : rows) {
    const int t = text[0] - '0';
    EXPECT_EQ(text, std::to_string(t) + ":" + std::to_string(next[t]++));
  }
}

TEST_F(ViewUpdatesTest, EmptyingTheListDropsItsQueuedRows) {
  std::vector<std::string> rows;
  int row = -1;
  std::thread([&] { row = updates_.AddRow([&rows] { rows.emplace_back("old"); }); }).join();
  EXPECT_EQ(row, 0);
  updates_.Post([this] { done_.push_back("status"); });
  updates_.NewGeneration();  // the Check button empties the list
  // A new check's thread numbers from 0 again.
  std::thread([&] { row = updates_.AddRow([&rows] { rows.emplace_back("new"); }); }).join();
  EXPECT_EQ(row, 0);
  updates_.RunPending();
  EXPECT_EQ(rows, (std::vector<std::string>{"new"}));
  EXPECT_EQ(done_, (std::vector<std::string>{"status"})) << "updates of no row are kept";

  // A replaced check's updates are all forgotten, those of no row too.
  updates_.Post([this] { done_.push_back("replaced"); });
  updates_.AddRow([&rows] { rows.emplace_back("replaced"); });
  updates_.DropPending();
  updates_.Post([this] { done_.push_back("next"); });
  updates_.RunPending();
  EXPECT_EQ(rows, (std::vector<std::string>{"new"}));
  EXPECT_EQ(done_, (std::vector<std::string>{"status", "next"}));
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
