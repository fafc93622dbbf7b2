/*
 * Close shuts the gate, then yields until every Call already running has left.
 */
#include "check/view_gate.h"

#include <thread>

namespace articlecheck {

void ViewGate::Close() {
  closed_.store(true);
  while (in_flight_.load() != 0) std::this_thread::yield();
}

}  // namespace articlecheck
