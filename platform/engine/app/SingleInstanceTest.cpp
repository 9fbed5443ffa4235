#include "engine/app/SingleInstance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/DeepLinkSocket.h"
#include "engine/testing/TempDirectory.h"

namespace engine {
namespace {

using Outcome = SingleInstance::Outcome;

// Runs `body` in a second process, as a second game would be, and gives back what it returned.
int InOtherProcess(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  // What a second game on `dir` would do with `link`.
  Outcome SecondGame(const std::string& link) {
    return static_cast<Outcome>(InOtherProcess(
        [&] { return static_cast<int>(SingleInstance::ClaimFolder(dir, link, std::chrono::milliseconds(300)).outcome); }));
  }
  testing::TempDirectory temp{"instance"};
  std::filesystem::path dir = temp.Path();
};

TEST_F(SingleInstanceTest, ASecondGameHandsItsLinkToTheFirstAndDoesNotStart) {
  auto first = SingleInstance::ClaimFolder(dir, "");
  ASSERT_EQ(first.outcome, Outcome::First);
  ASSERT_TRUE(first.lock);
  EXPECT_TRUE(first.message.empty());
  struct Case {
    const char* socket;  // "none", "takes" or "refuses"
    std::string link;
    Outcome outcome;
    std::vector<std::string> delivered;
  };
  const Case cases[] = {
      {"takes", "slidepaint://level/4", Outcome::HandedOver, {"slidepaint://level/4"}},
      {"takes", "", Outcome::HandedOver, {}},  // started without a link: only asks whether the first runs
      {"refuses", "slidepaint://level/4", Outcome::LinkRefused, {"slidepaint://level/4"}},
      {"none", "slidepaint://level/4", Outcome::NotAnswering, {}},
  };
  for (const auto& c : cases) {
    std::mutex mutex;
    std::vector<std::string> delivered;
    std::unique_ptr<DeepLinkSocket> socket;
    if (std::string(c.socket) != "none") {
      const bool takes = std::string(c.socket) == "takes";
      socket = DeepLinkSocket::Open(dir, [&, takes](std::string url) {
        const std::lock_guard lock(mutex);
        delivered.push_back(std::move(url));
        return takes;
      });
      ASSERT_TRUE(socket);
    }
    EXPECT_EQ(SecondGame(c.link), c.outcome) << c.socket << " " << c.link;
    socket.reset();
    EXPECT_EQ(delivered, c.delivered) << c.socket << " " << c.link;
  }
}

TEST_F(SingleInstanceTest, AKilledGameLeavesTheFolderFree) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto claim = SingleInstance::ClaimFolder(dir, "");
    const char held = claim.lock ? 1 : 0;
    [[maybe_unused]] auto written = ::write(ready[1], &held, 1);
    for (;;) ::pause();
  }
  char held = 0;
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 1);
  EXPECT_EQ(SingleInstance::ClaimFolder(dir, "", std::chrono::milliseconds(100)).outcome, Outcome::NotAnswering);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  auto next = SingleInstance::ClaimFolder(dir, "");
  EXPECT_EQ(next.outcome, Outcome::First);
  EXPECT_TRUE(next.lock);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace engine
