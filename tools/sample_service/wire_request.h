// Requests as they came over the wire. httplib keeps request headers in a
// sorted map, so their order and spelling are lost by the time a handler
// runs; the TLS front of the service sees the raw bytes, records every
// request head here, and the handlers look up the head of the request they
// are answering.
#ifndef ARTICLECHECK_TOOLS_SAMPLE_SERVICE_WIRE_REQUEST_H_
#define ARTICLECHECK_TOOLS_SAMPLE_SERVICE_WIRE_REQUEST_H_

#include <httplib.h>

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace articlecheck::sample {

struct WireRequest {
  int connection = 0;    // number of the TLS connection it came on, from 1
  std::string raw_head;  // request line and header lines, CR LF CR LF included
  std::string method;
  std::string path;   // the target before "?", still percent-encoded
  std::string query;  // the target after "?", still percent-encoded; "" none
  // Header names and values as sent (value without surrounding blanks), in
  // the order they came.
  std::vector<std::pair<std::string, std::string>> headers;
};

// Parses a head that ends with CR LF CR LF. False for a malformed head.
bool ParseWireRequest(std::string_view raw_head, WireRequest* request);

// Heads waiting for their handler, per backend connection (keyed by the
// front's local port of that connection, which the backend sees as the
// remote port). Thread-safe.
class WireRegistry {
 public:
  void Push(int connection_port, WireRequest request);
  // The oldest head of that connection, removed; false when there is none.
  bool Pop(int connection_port, WireRequest* request);
  void Forget(int connection_port);

 private:
  std::mutex mutex_;
  std::map<int, std::deque<WireRequest>> pending_;
};

// The wire form of the request the calling handler thread is answering; set
// by the service before routing. Null outside a request or when the head was
// not seen (which does not happen for requests that came through the front).
const WireRequest* CurrentWireRequest();
void SetCurrentWireRequest(const WireRequest* request);

}  // namespace articlecheck::sample

#endif  // ARTICLECHECK_TOOLS_SAMPLE_SERVICE_WIRE_REQUEST_H_
