// The Windows build against the sample service, which runs outside the
// Windows process (tools/windows-check.sh starts it on the build machine and
// names it in the environment; wine shares the loopback):
//   ARTICLECHECK_TEST_SERVICE  host:port, with the name "localhost"
//   ARTICLECHECK_TEST_CA       the service CA's PEM file
//   ARTICLECHECK_TEST_LOG      the service's request log (JSON lines)
// Without them every test here is skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "check/check_controller.h"
#include "data/charset_codec.h"
#include "web/http_request.h"

namespace articlecheck {
namespace {

struct Service {
  std::string host;
  std::string ca_file;
  std::string log_file;
};

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

Service TheService() {
  return {Env("ARTICLECHECK_TEST_SERVICE"), Env("ARTICLECHECK_TEST_CA"),
          Env("ARTICLECHECK_TEST_LOG")};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Requests the service has received so far: one log line each.
size_t LoggedCount(const Service& service) {
  const std::string log = ReadFile(service.log_file);
  size_t lines = 0;
  for (char c : log) lines += c == '\n';
  return lines;
}

class WindowsServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (service_.host.empty()) GTEST_SKIP() << "no sample service named in the environment";
    HttpGlobalInit();
  }
  Service service_ = TheService();
};

TEST_F(WindowsServiceTest, TrustsTheServiceThroughTheExtraCaFile) {
  HttpOptions options;
  options.Url = "https://" + service_.host + "/s?id=1001";
  options.CaFile = service_.ca_file;
  HttpResult result;
  HttpRequest(options, &result);
  EXPECT_EQ(result.Status, 200);
  EXPECT_FALSE(result.Body.empty());
}

// The system's roots alone do not hold the service's private CA: the
// handshake fails before any request is sent, so the service logs nothing.
TEST_F(WindowsServiceTest, RefusedCertificateSendsNothing) {
  const size_t before = LoggedCount(service_);
  HttpOptions options;
  options.Url = "https://" + service_.host + "/s?id=1001";
  options.Cookies = Text("SECRET=do-not-send");
  HttpResult result;
  Bytes body = HttpRequest(options, &result);
  EXPECT_EQ(result.Status, 0);
  EXPECT_TRUE(body.empty());
  // A request that did get through would be logged before its answer.
  EXPECT_EQ(LoggedCount(service_), before);

  // A CA file that holds no certificate refuses the exchange as well.
  options.CaFile = service_.log_file;
  HttpRequest(options, &result);
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(LoggedCount(service_), before);
}

// The service holds its answer for 30 seconds; a stop ends the exchange
// long before, through TLS as well.
TEST_F(WindowsServiceTest, StopEndsAnExchangeTheServiceHolds) {
  std::stop_source stop;
  HttpOptions options;
  options.Url = "https://" + service_.host + "/delay?ms=30000";
  options.CaFile = service_.ca_file;
  options.Stop = stop.get_token();
  std::jthread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stop.request_stop();
  });
  const auto start = std::chrono::steady_clock::now();
  HttpResult result;
  Bytes body = HttpRequest(options, &result);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.Error.cause, FailureCause::kStopped) << result.Error.message;
  EXPECT_TRUE(body.empty());
  EXPECT_GE(elapsed, std::chrono::milliseconds(450));
  EXPECT_LT(elapsed, std::chrono::seconds(15));  // only catches a wait for the answer
}

class RecordingView : public CheckEvents {
 public:
  explicit RecordingView(Text text) : text_(std::move(text)) {}
  Text ReadText() override { return text_; }
  void OnArticleListed(const ReportedArticle& article) override {
    std::lock_guard lock(mutex_);
    urls_.push_back(GbkToUtf8(article.url));
  }
  void OnCheckFinished(const CheckOutcome& outcome) override {
    std::lock_guard lock(mutex_);
    outcomes_.push_back(outcome);
  }
  std::vector<std::string> urls() {
    std::lock_guard lock(mutex_);
    return urls_;
  }
  std::vector<CheckOutcome> outcomes() {
    std::lock_guard lock(mutex_);
    return outcomes_;
  }

 private:
  const Text text_;
  std::mutex mutex_;
  std::vector<std::string> urls_;
  std::vector<CheckOutcome> outcomes_;
};

TEST_F(WindowsServiceTest, CheckFindsThePublishedSample) {
  const std::string sample =
      ReadFile(std::string(ARTICLECHECK_SOURCE_DIR) + "/app/resources/sample_article.txt");
  ASSERT_FALSE(sample.empty());
  Settings settings;
  settings.search_host = service_.host;
  settings.article_host = service_.host;
  settings.ca_file = service_.ca_file;
  RecordingView view(Utf8ToGbk(sample));
  CheckController controller(&view, settings);
  ASSERT_EQ(controller.StartCheck(), CheckController::StartResult::kStarted);
  ASSERT_TRUE(controller.WaitUntilIdle(std::chrono::seconds(120)));
  ASSERT_EQ(view.outcomes().size(), 1u);
  EXPECT_EQ(view.outcomes()[0].verdict, CheckVerdict::kFound);
  EXPECT_EQ(view.urls(), std::vector<std::string>{"https://" + service_.host + "/s?id=1001"});
}

}  // namespace
}  // namespace articlecheck
