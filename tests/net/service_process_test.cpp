/*
 * Checks the ServiceProcess helper from outside: a started service reports an https loopback
 * address and a PEM CA file, Stop returns the wait status once and -1 afterwards, a failed start
 * puts the exit status and both captured streams into error(), and the CA file is gone once the
 * object is destroyed.
 */
#include "tests/support/service_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace articlecheck {
namespace {

TEST(ServiceProcessTest, StartsReportsItsCaAndStopsCleanlyOnTerm) {
  ServiceProcess service;
  ASSERT_TRUE(service.started()) << service.error();
  EXPECT_EQ(service.base_url(), "https://127.0.0.1:" + std::to_string(service.port()));
  std::ifstream ca(service.ca_file());
  std::stringstream pem;
  pem << ca.rdbuf();
  EXPECT_NE(pem.str().find("-----BEGIN CERTIFICATE-----"), std::string::npos);
  EXPECT_TRUE(service.LoggedRequests().empty());

  // Stop returns the raw wait status, so WIFEXITED tells an exit by the service's own SIGTERM
  // handling from a death by the signal.
  int status = service.Stop();
  ASSERT_TRUE(WIFEXITED(status)) << "the service did not end by itself on SIGTERM";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The child was already reaped by the first Stop, so there is nothing left to stop.
  EXPECT_EQ(service.Stop(), -1);
}

TEST(ServiceProcessTest, BadOptionsGiveAClearError) {
  ServiceProcess service({"--no-such-option", "1"});
  EXPECT_FALSE(service.started());
  EXPECT_NE(service.error().find("exited with status 2"), std::string::npos) << service.error();
  EXPECT_NE(service.error().find("unknown option --no-such-option"), std::string::npos)
      << service.error();
}

TEST(ServiceProcessTest, HelpPrintsTheUsageAndEndsWell) {
  for (const char* flag : {"--help", "-h"}) {
    ServiceProcess service({"--port", "0", flag});
    EXPECT_FALSE(service.started());
    // The usage goes to standard output, nothing to standard error.
    EXPECT_NE(service.error().find("output: \"usage: articlecheck-sample-service"),
              std::string::npos)
        << service.error();
    // error() quotes each captured stream after its label, so an empty standard error appears as
    // two quote marks.
    EXPECT_NE(service.error().find("error output: \"\""), std::string::npos) << service.error();
  }
}

TEST(ServiceProcessTest, TemporaryFilesGoAwayWithTheObject) {
  std::string ca_file;
  {
    ServiceProcess service;
    ASSERT_TRUE(service.started()) << service.error();
    ca_file = service.ca_file();
    ASSERT_TRUE(std::filesystem::exists(ca_file));
  }
  EXPECT_FALSE(std::filesystem::exists(ca_file));
}

}  // namespace
}  // namespace articlecheck
