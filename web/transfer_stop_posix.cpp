#include <atomic>
#include <optional>

#include "web/transfer_stop.h"

namespace articlecheck {
namespace {

// Without a stop the loop still looks at the clock (for the idle limit) this
// often.
constexpr int kLongestWaitMs = 1000;

}  // namespace

struct TransferStop::Watch {
  // The callback may run on any thread; curl_multi_wakeup is the one multi
  // call that is safe from there, and it ends a curl_multi_poll at once.
  struct Wake {
    Watch* watch;
    void operator()() const {
      watch->requested.store(true);
      curl_multi_wakeup(watch->multi);
    }
  };

  explicit Watch(CURLM* m) : multi(m) {}

  CURLM* const multi;
  std::atomic<bool> requested{false};
  // Made last and so destroyed first: its destruction waits for a running
  // callback, which uses the members above.
  std::optional<std::stop_callback<Wake>> on_stop;
};

TransferStop::TransferStop(std::stop_token token, CURLM* multi)
    : watch_(std::make_unique<Watch>(multi)) {
  // A stop requested already runs the callback here, at once.
  watch_->on_stop.emplace(std::move(token), Watch::Wake{watch_.get()});
}

TransferStop::~TransferStop() = default;

bool TransferStop::Requested() const { return watch_->requested.load(); }

int TransferStop::LongestWaitMs() const { return kLongestWaitMs; }

}  // namespace articlecheck
