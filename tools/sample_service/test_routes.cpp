// Endpoints for the HTTP client's tests:
//   /echo              any method; the body is the request head exactly as it
//                      came over the wire (request line, header lines in
//                      order, empty line) followed by the request body
//   /cookies?set=V...  one "Set-Cookie: V" header per "set" parameter, in order
//   /redirect?to=U[&status=N]   redirect (302 unless N) to U, whatever scheme
//   /loop[?n=K]        redirects to /loop?n=K+1 for ever
//   /status/N          answers with status N and body "status N"
//   /delay?ms=N        waits N ms, then answers "delayed"
//   /drip?ms=N&bytes=K announces K bytes and sends one every N ms
//   /cut?bytes=K&after=M  announces K bytes, sends M and drops the connection
//   /large?bytes=N[&chunked=1]  N bytes of "x", with a length or chunked
#include <algorithm>
#include <string>

#include "tools/sample_service/routes.h"
#include "tools/sample_service/service_stop.h"
#include "tools/sample_service/wire_request.h"

namespace articlecheck::sample {
namespace {

constexpr long long kMaxLarge = 1LL << 31;

long long Number(const httplib::Request& request, const char* name, long long fallback) {
  if (!request.has_param(name)) return fallback;
  std::string text = request.get_param_value(name);
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < 0) return fallback;
  return value;
}

void Echo(const httplib::Request& request, httplib::Response& response) {
  const WireRequest* wire = CurrentWireRequest();
  std::string body = wire != nullptr ? wire->raw_head : "no wire record\r\n\r\n";
  body += request.body;
  response.set_content(body, "text/plain");
}

}  // namespace

void AddHttpTestRoutes(httplib::Server& server, const ServiceOptions& options) {
  server.Get("/echo", Echo);
  server.Post("/echo", Echo);
  server.Put("/echo", Echo);
  server.Delete("/echo", Echo);
  server.Options("/echo", Echo);
  server.Patch("/echo", Echo);

  server.Get("/cookies", [](const httplib::Request& request, httplib::Response& response) {
    std::size_t count = request.get_param_value_count("set");
    for (std::size_t i = 0; i < count; ++i) {
      response.headers.emplace("Set-Cookie", request.get_param_value("set", i));
    }
    response.set_content("cookies", "text/plain");
  });

  server.Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
    response.status = static_cast<int>(Number(request, "status", 302));
    response.set_header("Location", request.get_param_value("to"));
    response.set_content("redirect", "text/plain");
  });

  server.Get("/loop", [](const httplib::Request& request, httplib::Response& response) {
    response.status = 302;
    response.set_header("Location", "/loop?n=" + std::to_string(Number(request, "n", 0) + 1));
  });

  server.Get(R"(/status/(\d{3}))",
             [](const httplib::Request& request, httplib::Response& response) {
               response.status = std::stoi(request.matches[1]);
               response.set_content("status " + std::string(request.matches[1]), "text/plain");
             });

  server.Get("/delay", [](const httplib::Request& request, httplib::Response& response) {
    SleepUnlessStopping(static_cast<int>(std::min<long long>(Number(request, "ms", 0), 600000)));
    response.set_content("delayed", "text/plain");
  });

  server.Get("/drip", [](const httplib::Request& request, httplib::Response& response) {
    int interval = static_cast<int>(std::min<long long>(Number(request, "ms", 100), 60000));
    std::size_t total =
        static_cast<std::size_t>(std::min<long long>(Number(request, "bytes", 10), 1 << 20));
    response.set_content_provider(
        total, "text/plain", [interval](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          // The first byte goes out at once so the client sees the answer
          // start; every later one waits.
          if (offset > 0 && !SleepUnlessStopping(interval)) return false;
          return sink.write("d", 1);
        });
  });

  server.Get("/cut", [](const httplib::Request& request, httplib::Response& response) {
    std::size_t total =
        static_cast<std::size_t>(std::min<long long>(Number(request, "bytes", 1000), 1 << 20));
    std::size_t after = static_cast<std::size_t>(
        std::min<long long>(Number(request, "after", 100), static_cast<long long>(total)));
    response.set_content_provider(
        total, "text/plain", [after](std::size_t offset, std::size_t, httplib::DataSink& sink) {
          // Returning false makes the server drop the connection with the
          // body unfinished.
          if (offset >= after) return false;
          std::string part(after - offset, 'c');
          return sink.write(part.data(), part.size());
        });
  });

  server.Get("/large", [](const httplib::Request& request, httplib::Response& response) {
    std::size_t total =
        static_cast<std::size_t>(std::min(Number(request, "bytes", 1 << 20), kMaxLarge));
    static const std::string block(64 * 1024, 'x');
    if (Number(request, "chunked", 0) == 1) {
      response.set_chunked_content_provider(
          "application/octet-stream", [total](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= total) {
              sink.done();
              return true;
            }
            return sink.write(block.data(), std::min(total - offset, block.size()));
          });
      return;
    }
    response.set_content_provider(
        total, "application/octet-stream",
        [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          return sink.write(block.data(), std::min(length, block.size()));
        });
  });
}

}  // namespace articlecheck::sample
