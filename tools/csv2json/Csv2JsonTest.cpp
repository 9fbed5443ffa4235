/*
 * Runs the converter in-process against files and a loopback HTTP server, checking exit codes,
 * both streams and the files written. The fixture serves the sample sheet and one failing address,
 * and Run clears the streams before handing them to the converter. Log lines are captured too,
 * since the reason for a failed download goes there and not to the error stream.
 */
#include "Csv2Json.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "engine/testing/TempDirectory.h"
#include "utilities/logging/EngineConsoleLogger.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Tools {
namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Csv2JsonTest : public ::testing::Test {
 protected:
  Csv2JsonTest() {
    server.Server().Get("/spreadsheets/d/offers/gviz/tq", [this](const httplib::Request& request, httplib::Response& response) {
      // The target is kept with its query, so a test can check that the address arrived unchanged.
      requested = request.target;
      response.set_content(ReadFile(std::string(CSV2JSON_TESTDATA) + "/offers.csv"), "text/csv");
    });
    server.Server().Get("/gone", [](const httplib::Request&, httplib::Response& response) { response.status = 410; });
  }
  int Run(const std::vector<std::string>& args) {
    out.str({});
    err.str({});
    return RunCsv2Json(args, out, err, http);
  }

  // Members are built in declaration order, so the sink must stay above the scoped log that takes
  // it.
  std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scopedLog{log};
  // As main() sets it up: the facade's lines reach the engine console.
  Utilities::ScopedLogRecording facade{Utilities::LogLevel::Warn, std::make_shared<Utilities::EngineConsoleLogger>()};
  engine::testing::TempDirectory dir{"csv2json"};
  engine::testing::LoopbackHttpServer server;
  engine::HttpClient http;
  std::string requested;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(Csv2JsonTest, ADownloadedSheetConvertsLikeTheFile) {
  const std::string expected = ReadFile(std::string(CSV2JSON_TESTDATA) + "/offers.expected.json");
  ASSERT_EQ(Run({std::string(CSV2JSON_TESTDATA) + "/offers.csv"}), 0) << err.str();
  EXPECT_EQ(out.str(), expected);
  ASSERT_EQ(Run({server.Url("/spreadsheets/d/offers/gviz/tq?tqx=out:csv&gid=0"), "-o", (dir / "offers.json").string()}), 0)
      << err.str();
  EXPECT_EQ(ReadFile(dir / "offers.json"), expected);
  EXPECT_EQ(requested, "/spreadsheets/d/offers/gviz/tq?tqx=out:csv&gid=0");
}

TEST_F(Csv2JsonTest, AFailedDownloadSaysWhyAndWritesNothing) {
  EXPECT_EQ(Run({server.Url("/gone"), "-o", (dir / "out.json").string()}), 1);
  EXPECT_TRUE(log->Contains("Problems while downloading. HTTP 410", engine::LogLevel::Error));
  EXPECT_NE(err.str().find(server.Url("/gone") + ": nothing downloaded"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
}

TEST_F(Csv2JsonTest, CellsThatAreNotUtf8AreNamedAndNothingIsWritten) {
  const auto sheet = dir / "latin1.csv";
  // \xE9 and \xEF are single Latin-1 bytes, invalid as UTF-8 here. The empty first cell counts as
  // column 1, which puts them at row 3, column 2 and row 4, column 3.
  std::ofstream(sheet, std::ios::binary) << "# header,id,title.name\n# start\n,caf\xE9,ok\n,fine,na\xEFve\n# end\n";
  EXPECT_EQ(Run({sheet.string(), "-o", (dir / "out.json").string()}), 1);
  EXPECT_EQ(err.str(), sheet.string() + ": row 3, column 2 is not UTF-8 text\n" + sheet.string() +
                           ": row 4, column 3 is not UTF-8 text\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.json"));
  // Titles are refused as well, although that path does not go through the JSON dump.
  EXPECT_EQ(Run({sheet.string(), "--titles", "title"}), 1);
}

TEST_F(Csv2JsonTest, BadArgumentsShowTheUsage) {
  // In turn: no source, two sources, --sheet with one id, an unknown option, and -o without a
  // path. The files named need not exist, because arguments are refused before anything is opened.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"a.csv", "b.csv"}, {"--sheet", "only-one"}, {"-x"}, {"a.csv", "-o"}}) {
    EXPECT_EQ(Run(args), 2);
    EXPECT_EQ(err.str().rfind("usage: csv2json", 0), 0u);
  }
}

}  // namespace
}  // namespace BW::Tools
