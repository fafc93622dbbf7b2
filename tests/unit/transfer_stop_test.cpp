// A stop ends a transfer promptly whatever it is waiting for, and whenever
// it comes: before the request, while connecting, while the server holds its
// answer, or just as the transfer ends. Runs on Linux and, under wine, on
// Windows, where the transfer looks at the stop instead of being woken.
#include <gtest/gtest.h>

#include <chrono>
#include <stop_token>
#include <string>
#include <thread>

#include "tests/support/silent_listener.h"
#include "web/http_request.h"

namespace articlecheck {
namespace {

using Clock = std::chrono::steady_clock;

// Far beyond any prompt stop; only a transfer that waited for the server,
// or for its idle limit, comes near it.
constexpr auto kHangBound = std::chrono::seconds(10);

class TransferStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HttpGlobalInit();
    ASSERT_NE(listener_.port(), 0) << "no loopback port to listen on";
  }

  // A request to the silent listener whose limits are all far off: only a
  // stop can end it soon.
  HttpOptions SilentRequest(const std::stop_token& stop, HttpClient* client) const {
    HttpOptions options;
    options.Url = Text("http://127.0.0.1:" + std::to_string(listener_.port()) + "/s?wd=x");
    options.TimeoutSeconds = 60;
    options.MaxTransferSeconds = 120;
    options.Stop = stop;
    options.Client = client;
    return options;
  }

  SilentListener listener_;
};

TEST_F(TransferStopTest, StopEndsATransferTheServerNeverAnswers) {
  std::stop_source stop;
  HttpResult result;
  std::jthread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop.request_stop();
  });
  const auto start = Clock::now();
  Bytes body = HttpRequest(SilentRequest(stop.get_token(), nullptr), &result);
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(result.Error.cause, FailureCause::kStopped) << result.Error.message;
  EXPECT_EQ(result.Status, 0);
  EXPECT_TRUE(body.empty());
  // It waited for the stop, not for less, and not for the server.
  EXPECT_GE(elapsed, std::chrono::milliseconds(250));
  EXPECT_LT(elapsed, kHangBound);
}

// The stop comes at a different moment of each transfer; every one of them
// ends as stopped, and the shared client serves the next one. A transfer
// ending while the stop is being delivered must not wait for the delivery
// for ever.
TEST_F(TransferStopTest, StopsAtAnyMomentEndEveryTransfer) {
  HttpClient client;
  const auto start = Clock::now();
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::stop_source stop;
    HttpResult result;
    std::jthread stopper([&stop, round] {
      std::this_thread::sleep_for(std::chrono::microseconds(round * round * 50));
      stop.request_stop();
    });
    HttpRequest(SilentRequest(stop.get_token(), &client), &result);
    EXPECT_EQ(result.Error.cause, FailureCause::kStopped) << result.Error.message;
  }
  EXPECT_LT(Clock::now() - start, kHangBound);
}

}  // namespace
}  // namespace articlecheck
