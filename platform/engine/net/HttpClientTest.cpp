/*
 * Runs HttpClient against a loopback server and steps the frame loop until each answer arrives.
 * The cases cover bodies and redirects, HTTP and connection failures, rejected addresses and a
 * client destroyed during a request; a separate test checks SplitUrl without any network.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/testing/LoopbackHttpServer.h"

namespace engine {
namespace {

using testing::LoopbackHttpServer;
using testing::StepUntilDone;

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    // Echoes gid in the body, so a test can see that the query reached the server, also after the
    // redirect.
    server.Server().Get("/sheet", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("id,value\n" + request.get_param_value("gid") + ",1\n", "text/csv");
    });
    server.Server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
      response.set_redirect("/sheet?gid=7");
    });
    server.Server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content("no such sheet", "text/plain");
    });
    server.Server().Get("/held", [this](const httplib::Request&, httplib::Response& response) {
      server.Held();
      response.set_content("late", "text/plain");
    });
  }

  HttpResponse Get(const std::string& url, double timeout = 5) {
    const Task<HttpResponse> task = http.GetAsync(url, timeout);
    EXPECT_TRUE(StepUntilDone(loop, task)) << url;
    // A wait that ran out yields an empty response, so the result of an unfinished task is never
    // read.
    return task.IsCompleted() ? task.Result() : HttpResponse{};
  }

  FrameLoop loop;
  LoopbackHttpServer server;
  HttpClient http;  // after the server: it goes first and stops its requests
};

TEST_F(HttpClientTest, AnswersCarryTheBodyAndFollowRedirects) {
  const HttpResponse sheet = Get(server.Url("/sheet?tqx=out:csv&gid=3"));
  EXPECT_TRUE(sheet.Ok()) << sheet.error;
  EXPECT_EQ(sheet.status, 200);
  EXPECT_EQ(sheet.body, "id,value\n3,1\n");
  EXPECT_EQ(Get(server.Url("/moved")).body, "id,value\n7,1\n");
}

TEST_F(HttpClientTest, FailuresEndTheTaskWithTheirReason) {
  const HttpResponse missing = Get(server.Url("/missing"));
  EXPECT_EQ(missing.status, 404);
  // rfind with position 0 matches only at the start, which makes this a prefix test that leaves
  // the reason text open.
  EXPECT_EQ(missing.error.rfind("HTTP 404", 0), 0u) << missing.error;

  const HttpResponse slow = Get(server.Url("/held"), 0.2);
  // The status stays 0 because no HTTP answer came, unlike the 404 above.
  EXPECT_EQ(slow.status, 0);
  EXPECT_EQ(slow.error, "no answer from http://127.0.0.1:" + std::to_string(server.Port()) + " within 0.2 s");

  // Port 9 (discard) has no listener on a test machine's loopback.
  EXPECT_EQ(Get("http://127.0.0.1:9/x").error, "cannot connect to http://127.0.0.1:9");
  for (const char* bad : {"ftp://127.0.0.1/x", "127.0.0.1/x", "http://"}) {
    const Task<HttpResponse> task = http.GetAsync(bad, 1);
    // Complete without a step of the loop: a rejected address is answered before any worker
    // starts. The three fail on the scheme, the missing "://" and the missing host.
    ASSERT_TRUE(task.IsCompleted()) << bad;
    EXPECT_EQ(task.Result().error, std::string("not an http or https address: ") + bad);
  }
}

TEST_F(HttpClientTest, AClientGoingAwayStopsWhatItStillWaitsFor) {
  auto early = std::make_unique<HttpClient>();
  const Task<HttpResponse> task = early->GetAsync(server.Url("/held"), 30);
  const auto before = std::chrono::steady_clock::now();
  early.reset();
  // Five seconds is far below the 30 s time-out, so passing shows that the request was stopped and
  // did not run out.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  // Gives a queued answer the chance to land, so a task still pending means that none was sent.
  loop.Step(1.0 / 60.0);
  EXPECT_FALSE(task.IsCompleted());
}

TEST(HttpClientUrlTest, SplitsOriginAndTarget) {
  struct Case {
    const char* url;
    const char* origin;
    const char* target;
  };
  // The last case has no path: the query ends the host, the fragment is cut and a slash is put in
  // front.
  for (const Case& c : {Case{"https://docs.example.com/a/b?x=1", "https://docs.example.com", "/a/b?x=1"},
                        Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080", "/"},
                        Case{"http://h?q=1#frag", "http://h", "/?q=1"}}) {
    std::string origin;
    std::string target;
    ASSERT_TRUE(HttpClient::SplitUrl(c.url, origin, target)) << c.url;
    EXPECT_EQ(origin, c.origin);
    EXPECT_EQ(target, c.target);
  }
}

}  // namespace
}  // namespace engine
