#include <optional>

#include "threads/stop_link.h"

namespace articlecheck {
namespace {

struct Forward {
  std::stop_source to;
  void operator()() { to.request_stop(); }
};

}  // namespace

struct StopLink::State {
  std::optional<std::stop_callback<Forward>> callback;
};

StopLink::StopLink(std::stop_token from, std::stop_source to) : state_(std::make_unique<State>()) {
  // Runs at once when `from` has already stopped.
  if (from.stop_possible()) state_->callback.emplace(std::move(from), Forward{std::move(to)});
}

StopLink::~StopLink() = default;

}  // namespace articlecheck
