/*
 * Runs the sheet loader against a scripted HTTP client, so a test decides when and how a request
 * is answered. A load records its address and timeout in http.calls; completing that call's answer
 * finishes the returned task, whose text and log lines are then checked. Only the time-limit test
 * needs the frame loop, because there no answer comes and the passing of time has to end the load.
 */
#include "utilities/csv/GoogleSheetsLoader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Utilities {
namespace {

// Answers each request when the test says so.
struct ScriptedHttp final : engine::IHttpClient {
  struct Call {
    std::string url;
    double timeout;
    engine::TaskCompletionSource<engine::HttpResponse> answer;
  };
  std::vector<Call> calls;
  engine::Task<engine::HttpResponse> GetAsync(std::string url, double timeoutSeconds) override {
    // The answer source is stored first and its task taken from the stored element, so a test can
    // complete this same request later through calls[i].answer.
    calls.push_back({std::move(url), timeoutSeconds, {}});
    return calls.back().answer.Task();
  }
};

class GoogleSheetsLoaderTest : public ::testing::Test {
 protected:
  engine::FrameLoop loop;
  ScriptedHttp http;
  ScopedLogRecording log;
};

TEST_F(GoogleSheetsLoaderTest, TheAddressNamesTheSheetWithEncodedIds) {
  EXPECT_EQ(GoogleSheetsLoader::CsvLink("1AbC-x_9", "0"),
            "https://docs.google.com/spreadsheets/d/1AbC-x_9/gviz/tq?tqx=out:csv&gid=0");
  // Characters with a meaning in an address must be encoded, or an id would change the address's
  // structure: a raw "1&x=2" would end gid at 1 and add a parameter x.
  EXPECT_EQ(GoogleSheetsLoader::CsvLink("a/b c", "1&x=2"),
            "https://docs.google.com/spreadsheets/d/a%2Fb%20c/gviz/tq?tqx=out:csv&gid=1%26x%3D2");
}

TEST_F(GoogleSheetsLoaderTest, ASheetArrivesAsItsText) {
  const engine::Task<std::string> sheet = GoogleSheetsLoader::LoadCsvAsync(http, "book", "12");
  ASSERT_EQ(http.calls.size(), 1u);
  EXPECT_EQ(http.calls[0].url, GoogleSheetsLoader::CsvLink("book", "12"));
  EXPECT_EQ(http.calls[0].timeout, 30.0);
  // Completing the answer finishes the load at once; no frame has to be stepped before the task is
  // checked.
  http.calls[0].answer.TrySetResult(engine::HttpResponse{200, "# header,id\n", {}});
  ASSERT_TRUE(sheet.IsCompleted());
  EXPECT_EQ(sheet.Result(), "# header,id\n");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GoogleSheetsLoaderTest, AFailedRequestGivesAnEmptyTextAndOneErrorLine) {
  const engine::Task<std::string> sheet = GoogleSheetsLoader::LoadCsvFromUrlAsync(http, "http://127.0.0.1:1/x");
  http.calls[0].answer.TrySetResult(engine::HttpResponse{404, "Not found page", "HTTP 404 Not Found"});
  ASSERT_TRUE(sheet.IsCompleted());
  EXPECT_EQ(sheet.Result(), "");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], (ScopedLogRecording::Line{LogLevel::Error, "Problems while downloading. HTTP 404 Not Found"}));
}

TEST_F(GoogleSheetsLoaderTest, NoAnswerWithinThirtySecondsGivesAnEmptyText) {
  const engine::Task<std::string> sheet = GoogleSheetsLoader::LoadCsvAsync(http, "book", "0");
  loop.SetTimeScale(0);  // the limit runs on unscaled time
  // 119 steps of 0.25 s make 29.75 s, one step short of the limit; the next step reaches exactly
  // 30 s. A quarter is exact in binary, so the sum has no rounding error to blur the boundary.
  for (int frame = 0; frame < 119; ++frame) loop.Step(0.25);
  EXPECT_FALSE(sheet.IsCompleted()) << "at " << loop.Now(engine::Clock::Unscaled) << " s";
  loop.Step(0.25);
  ASSERT_TRUE(sheet.IsCompleted()) << "at " << loop.Now(engine::Clock::Unscaled) << " s";
  EXPECT_EQ(sheet.Result(), "");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].message, "Problems while downloading. no answer within 30 s");

  // A late answer changes nothing.
  http.calls[0].answer.TrySetResult(engine::HttpResponse{200, "late", {}});
  // One more frame, so that work the late answer might have queued would show up in the checks
  // below.
  loop.Step(0.25);
  EXPECT_EQ(sheet.Result(), "");
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace BW::Utilities
