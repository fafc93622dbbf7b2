#include "web/transfer_stop.h"

namespace articlecheck {
namespace {

// How late a stop may be seen: the transfer wakes this often while the line
// is quiet. Short against a person's patience, long against the cost of a
// wake-up.
constexpr int kLongestWaitMs = 50;

}  // namespace

struct TransferStop::Watch {
  std::stop_token token;
};

TransferStop::TransferStop(std::stop_token token, CURLM*)
    : watch_(std::make_unique<Watch>(Watch{std::move(token)})) {}

TransferStop::~TransferStop() = default;

bool TransferStop::Requested() const { return watch_->token.stop_requested(); }

int TransferStop::LongestWaitMs() const { return kLongestWaitMs; }

}  // namespace articlecheck
