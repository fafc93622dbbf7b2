/*
 * Parses a raw request head into method, path, query and ordered headers, keeps parsed heads in
 * per-port first-in-first-out queues under one mutex, and holds a per-thread pointer to the head a
 * handler is answering. Heads pushed for a port come back from Pop oldest first, a handler
 * publishes the one it popped with SetCurrentWireRequest, and Forget drops whatever a port still
 * holds.
 */
#include "tools/sample_service/wire_request.h"

namespace articlecheck::sample {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Thread-local, so each handler thread sees only the head it set itself; the pointer is not owned
// here.
thread_local const WireRequest* current_request = nullptr;

}  // namespace

bool ParseWireRequest(std::string_view raw_head, WireRequest* request) {
  // The connection number is saved across the reset because the reset clears every field; raw_head
  // is stored even when parsing then fails.
  int connection = request->connection;
  *request = WireRequest{};
  request->connection = connection;
  request->raw_head = std::string(raw_head);
  std::size_t line_end = raw_head.find("\r\n");
  if (line_end == std::string_view::npos) return false;
  std::string_view line = raw_head.substr(0, line_end);
  std::size_t first_space = line.find(' ');
  std::size_t last_space = line.rfind(' ');
  // The request line needs two spaces: "GET /a?b=1 HTTP/1.1" gives method "GET", target "/a?b=1",
  // path "/a", query "b=1". With one space, rfind finds the same space and the head is rejected.
  if (first_space == std::string_view::npos || last_space == first_space) return false;
  request->method = std::string(line.substr(0, first_space));
  std::string_view target = line.substr(first_space + 1, last_space - first_space - 1);
  std::size_t mark = target.find('?');
  request->path = std::string(target.substr(0, mark));
  if (mark != std::string_view::npos) request->query = std::string(target.substr(mark + 1));

  std::size_t start = line_end + 2;
  while (start < raw_head.size()) {
    line_end = raw_head.find("\r\n", start);
    if (line_end == std::string_view::npos) return false;
    line = raw_head.substr(start, line_end - start);
    start = line_end + 2;
    // An empty line ends the header block; any bytes after it are not parsed.
    if (line.empty()) break;
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    // Repeated names stay separate entries in arrival order; the name keeps its spelling, and only
    // spaces and tabs around the value are trimmed.
    request->headers.emplace_back(std::string(line.substr(0, colon)),
                                  std::string(TrimBlanks(line.substr(colon + 1))));
  }
  return true;
}

void WireRegistry::Push(int connection_port, WireRequest request) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_[connection_port].push_back(std::move(request));
}

bool WireRegistry::Pop(int connection_port, WireRequest* request) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = pending_.find(connection_port);
  // An unknown port and an emptied queue both give false; an emptied queue stays in the map until
  // Forget.
  if (it == pending_.end() || it->second.empty()) return false;
  *request = std::move(it->second.front());
  it->second.pop_front();
  return true;
}

void WireRegistry::Forget(int connection_port) {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.erase(connection_port);
}

const WireRequest* CurrentWireRequest() { return current_request; }

void SetCurrentWireRequest(const WireRequest* request) { current_request = request; }

}  // namespace articlecheck::sample
