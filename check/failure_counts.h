// FailureCounts: how many requests of one kind failed, per cause; and
// FailureHosts: which server the failures of each cause concerned.
#ifndef ARTICLECHECK_CHECK_FAILURE_COUNTS_H_
#define ARTICLECHECK_CHECK_FAILURE_COUNTS_H_

#include <array>
#include <string>
#include <string_view>

#include "web/failure_cause.h"

namespace articlecheck {

// Which of them is the main cause: evidence/failure_causes.h.
struct FailureCounts {
  // Indexed by the cause's number; the kNone entry stays 0.
  std::array<int, kFailureCauseCount> by_cause{};

  int& operator[](FailureCause cause) { return by_cause[static_cast<int>(cause)]; }
  int operator[](FailureCause cause) const { return by_cause[static_cast<int>(cause)]; }

  int Total() const {
    int total = 0;
    for (int count : by_cause) total += count;
    return total;
  }
};

// The server the failed requests of one kind concerned, per cause: the host
// of RequestError, where each exchange ended (the proxy for a proxy cause).
struct FailureHosts {
  // Indexed by the cause's number: the host of the first failure that named
  // one; "" when none did.
  std::array<std::string, kFailureCauseCount> first;
  // True for a cause whose failures named more than one host.
  std::array<bool, kFailureCauseCount> several{};

  void Add(FailureCause cause, std::string_view host) {
    const int i = static_cast<int>(cause);
    if (host.empty() || i < 0 || i >= kFailureCauseCount) return;
    if (first[i].empty()) {
      first[i] = host;
    } else if (first[i] != host) {
      several[i] = true;
    }
  }
  // The host to name in the words of `cause`: the one its failures
  // concerned; "" (the words without a host) when they concerned several;
  // `fallback` (the setting's host) when none was named, except for a proxy
  // cause, whose server is no host of the settings.
  std::string Named(FailureCause cause, std::string_view fallback) const {
    const int i = static_cast<int>(cause);
    if (i < 0 || i >= kFailureCauseCount || first[i].empty()) {
      return IsProxyCause(cause) ? std::string() : std::string(fallback);
    }
    return several[i] ? std::string() : first[i];
  }
};

}  // namespace articlecheck

#endif  // ARTICLECHECK_CHECK_FAILURE_COUNTS_H_
