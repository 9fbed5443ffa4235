/*
 * Tests URL opening, frame pacing, display frame rates, command line parsing and the deep link
 * socket. The first four work on plain objects, with times and rates passed in as numbers, so they
 * need no real clock or display. The socket tests use real Unix sockets in a directory of their
 * own, created and removed by a shared fixture, and read the captured log to check why an Open was
 * refused. Two helpers play the awkward peers: a socket file with no listener and a client that
 * stays silent.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "engine/app/AppLifecycle.h"
#include "engine/app/AppOptions.h"
#include "engine/app/DeepLinkSocket.h"
#include "engine/app/DeepLinks.h"
#include "engine/app/FramePacer.h"
#include "engine/app/UrlRegistry.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(UrlRegistry, OpensOnlyWellFormedUrlsWithARegisteredScheme) {
  UrlRegistry registry;
  std::vector<std::string> opened;
  // The scheme is registered in capitals here and removed in small letters below, so the test also
  // covers matching without regard to case.
  registry.RegisterScheme("HTTPS", [&](const std::string& url) { return opened.push_back(url), true; });
  registry.RegisterScheme("slidepaint", [&](const std::string& url) { return opened.push_back(url), true; });
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/privacy", true}, {"HtTpS://example.org", true}, {"slidepaint://level/12", true},
      {"mailto:someone@example.org", false}, {"example.org/no-scheme", false}, {"://missing", false},
      {"1http://digit-first", false},        {"https://bad\nline", false},  {"", false}};
  auto log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped(log);
  for (const auto& [url, can] : cases) {
    EXPECT_EQ(registry.CanOpenUrl(url), can) << url;
    EXPECT_EQ(registry.OpenUrl(url), can) << url;
  }
  // Three of the nine URLs are good, and each went through both CanOpenUrl and OpenUrl; a count of
  // 3 shows that asking alone runs no handler.
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_TRUE(log->Contains("mailto:someone@example.org", LogLevel::Warning));
  registry.UnregisterScheme("https");
  EXPECT_FALSE(registry.CanOpenUrl("https://example.org"));
}

TEST(FramePacer, SpacesFramesAtTheTargetAndRestartsAfterAHitch) {
  FramePacer pacer;
  pacer.SetTargetFrameRate(50);  // 20 ms
  EXPECT_DOUBLE_EQ(pacer.NextFrameDelay(1.000), 0);
  EXPECT_NEAR(pacer.NextFrameDelay(1.005), 0.015, 1e-12);   // due at 1.020
  EXPECT_NEAR(pacer.NextFrameDelay(1.030), 0.010, 1e-12);   // due at 1.040: a little late keeps the beat
  // At 1.200 the frame due at 1.040 is long past, so the beat restarts from now. The next frame is
  // then due at 1.220, which is why 1.201 waits 0.019.
  EXPECT_DOUBLE_EQ(pacer.NextFrameDelay(1.200), 0);         // far behind: no catch-up burst
  EXPECT_NEAR(pacer.NextFrameDelay(1.201), 0.019, 1e-12);
  // A target of 0 means no limit, so there is no wait even just after the last frame.
  pacer.SetTargetFrameRate(0);
  EXPECT_DOUBLE_EQ(pacer.NextFrameDelay(1.202), 0);
}

TEST(AppLifecycle, TheFrameRateFollowsTheDisplayUpTo91Hz) {
  // Both sides of the limit are here: 91 is kept, 91.5 drops to 60. 59.94 shows that the rate is
  // truncated and not rounded, and 0 and -5 count as unknown.
  const std::pair<double, int> cases[] = {{60, 60}, {90, 90}, {59.94, 59}, {91, 91}, {91.5, 60},
                                          {120, 60}, {144, 60}, {0, 60},   {-5, 60}, {30, 30}};
  for (const auto& [hz, fps] : cases) EXPECT_EQ(AppLifecycle::FrameRateForDisplay(hz), fps) << hz << " Hz";
  AppLifecycle lifecycle;
  // Starts with vsync on so that the check for 0 below proves the call switched it off.
  lifecycle.SetVSyncCount(1);
  lifecycle.SetRefreshRate(75);
  EXPECT_EQ(lifecycle.ConfigureFrameRateFromDisplay(), 75);
  EXPECT_EQ(lifecycle.TargetFrameRate(), 75);
  EXPECT_EQ(lifecycle.VSyncCount(), 0);
  lifecycle.SetRefreshRate(0);  // unknown display: taken as 60 Hz
  EXPECT_EQ(lifecycle.ConfigureFrameRateFromDisplay(), 60);
}

TEST(AppOptions, ParsesTheCommandLineAndNamesWhatIsWrong) {
  std::string error;
  auto options = AppOptions::Parse({"--headless", "--frames", "120", "--open-url", "slidepaint://x", "--size", "600x1000"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->frames, 120);
  EXPECT_EQ(options->openUrl, "slidepaint://x");
  EXPECT_EQ(options->width, 600);
  EXPECT_EQ(options->height, 1000);
  // Each case pairs a bad command line with a text its message must contain: the option itself, or
  // the value that could not be read.
  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {{"--frames"}, "--frames"}, {{"--frames", "ten"}, "ten"}, {{"--size", "10x10"}, "--size"}, {{"--fly"}, "--fly"}};
  for (const auto& [args, named] : bad) {
    // Without this, a message left by the case before could satisfy the search.
    error.clear();
    EXPECT_FALSE(AppOptions::Parse(args, error));
    EXPECT_NE(error.find(named), std::string::npos) << error;
  }
}

// Gives each test an empty directory and a captured log. The directory's name holds the process id
// and the test's name, so tests running at the same time do not share a socket. The log is
// declared before the scoped sink because members are initialised in that order and the sink is
// built from it.
class DeepLinkSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("bw-links-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::shared_ptr<CapturingLogSink> log = std::make_shared<CapturingLogSink>();
  ScopedLogSink scoped{log};
};

TEST_F(DeepLinkSocketTest, ALinkSentWhileRunningReachesListenersOnTheMainThread) {
  FrameLoop loop;
  DeepLinks links;
  ASSERT_TRUE(links.SetLaunchUrl("slidepaint://launch"));
  std::vector<std::string> received;
  std::thread::id receivedOn;
  auto c = links.LinkActivated.Connect([&](const std::string& url) {
    received.push_back(url);
    receivedOn = std::this_thread::get_id();
  });
  // The handler only checks the link and posts the delivery to the loop. Its result becomes the
  // sender's reply, so "ok" means accepted, not yet delivered.
  auto socket = DeepLinkSocket::Open(dir, [&](std::string url) {
    if (!DeepLinks::IsAcceptable(url)) return false;
    loop.Post([&links, url] { links.Deliver(url); });
    return true;
  });
  ASSERT_TRUE(socket);
  // Private: the directory is ours alone and the socket is 0600.
  struct stat info{};
  ASSERT_EQ(::stat(dir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(socket->Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  std::string reply;
  EXPECT_TRUE(DeepLinkSocket::Send(dir, "slidepaint://shop?tab=coins", &reply));
  EXPECT_EQ(reply, "ok");
  EXPECT_FALSE(DeepLinkSocket::Send(dir, "no scheme here", &reply));
  EXPECT_EQ(reply, "rejected");
  EXPECT_TRUE(received.empty());  // nothing runs until the main thread drains its queue
  loop.Step(1.0 / 60);
  // Only the link that was sent is here: the launch URL set earlier did not reach the listener,
  // and AbsoluteUrl now gives the newer link.
  ASSERT_EQ(received, std::vector<std::string>{"slidepaint://shop?tab=coins"});
  EXPECT_EQ(receivedOn, std::this_thread::get_id());
  EXPECT_EQ(links.AbsoluteUrl(), "slidepaint://shop?tab=coins");

  // A second game on the same directory must not steal the socket.
  EXPECT_FALSE(DeepLinkSocket::Open(dir, nullptr));
  EXPECT_TRUE(log->Contains("another instance", LogLevel::Error));
  // Copied first, because the path is still needed once the socket object is gone.
  const auto path = socket->Path();
  socket.reset();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(DeepLinkSocket::Send(dir, "slidepaint://late"));
}

TEST_F(DeepLinkSocketTest, RefusesADirectoryOthersCanWriteAndKeepsForeignFiles) {
  // The mode is then set with chmod, which applies the bits exactly; a newly created directory's
  // mode is cut by the umask.
  std::filesystem::create_directories(dir);
  ::chmod(dir.c_str(), 0777);
  EXPECT_FALSE(DeepLinkSocket::Open(dir, nullptr));
  EXPECT_TRUE(log->Contains("writable by other users", LogLevel::Error));
  ::chmod(dir.c_str(), 0700);
  { std::ofstream(DeepLinkSocket::SocketPath(dir)) << "not a socket"; }
  // The directory is acceptable again, so this refusal comes from the ordinary file at the
  // socket's path, which must still be there afterwards.
  EXPECT_FALSE(DeepLinkSocket::Open(dir, nullptr));
  EXPECT_TRUE(std::filesystem::is_regular_file(DeepLinkSocket::SocketPath(dir)));
}

// What a killed game leaves behind: a socket file with nobody listening on it.
void LeaveStaleSocket(const std::filesystem::path& dir) {
  // Binding creates the file and closing the descriptor does not remove it. As listen is never
  // called, a later connect finds nobody.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address starts zeroed and the copy stops one byte short, so the path stays terminated even
  // if it is cut.
  std::strncpy(address.sun_path, DeepLinkSocket::SocketPath(dir).c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(fd);
}

TEST_F(DeepLinkSocketTest, ReplacesTheSocketACrashedGameLeftBehind) {
  // The returned socket is a temporary that closes at the end of this statement. It leaves the
  // directory in place with its path free, which the bind in LeaveStaleSocket needs.
  ASSERT_TRUE(DeepLinkSocket::Open(dir, [](std::string) { return true; }));
  LeaveStaleSocket(dir);
  auto second = DeepLinkSocket::Open(dir, [](std::string) { return true; });
  ASSERT_TRUE(second);
  EXPECT_TRUE(DeepLinkSocket::Send(dir, "slidepaint://again"));
}

TEST_F(DeepLinkSocketTest, LeavesASocketFileOfAnotherUserAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a file of another user needs root";
  std::filesystem::create_directories(dir);
  ::chmod(dir.c_str(), 0700);
  LeaveStaleSocket(dir);
  // Any owner but the test's own user would do; only root may give a file away, hence the skip
  // above.
  ASSERT_EQ(::chown(DeepLinkSocket::SocketPath(dir).c_str(), 65534, 65534), 0);
  EXPECT_FALSE(DeepLinkSocket::Open(dir, [](std::string) { return true; }));
  EXPECT_TRUE(log->Contains("belongs to another user", LogLevel::Error));
  // Refusing is not enough: the other user's file must not have been removed either.
  EXPECT_TRUE(std::filesystem::is_socket(DeepLinkSocket::SocketPath(dir)));
}

TEST_F(DeepLinkSocketTest, OverlongOrMalformedLinksNeverReachTheGame) {
  std::vector<std::string> taken;
  auto socket = DeepLinkSocket::Open(dir, [&](std::string url) {
    if (!DeepLinks::IsAcceptable(url)) return false;
    taken.push_back(std::move(url));
    return true;
  });
  ASSERT_TRUE(socket);
  // The prefix is 13 characters, so this link is exactly 4096 long, the most that is accepted; one
  // more letter makes 4097 and is rejected.
  const std::string longest = "slidepaint://" + std::string(4096 - 13, 'a');
  const std::pair<std::string, bool> cases[] = {
      {longest, true},
      {longest + "b", false},
      {"slidepaint://" + std::string(100000, 'x'), false},
      {std::string("slidepaint://a\0b", 16), false},
      {"slidepaint://tab\tinside", false},
      {"slidepaint://first\nslidepaint://second", true},  // one link per connection: the first line
  };
  for (const auto& [url, accepted] : cases) {
    std::string reply;
    EXPECT_EQ(DeepLinkSocket::Send(dir, url, &reply), accepted) << url.substr(0, 40);
    EXPECT_EQ(reply, accepted ? "ok" : "rejected") << url.substr(0, 40);
  }
  // Compared before the last send, so that link is not in the list. The last send shows that the
  // rejected ones did not stop the listener.
  EXPECT_EQ(taken, (std::vector<std::string>{longest, "slidepaint://first"}));
  EXPECT_TRUE(DeepLinkSocket::Send(dir, "slidepaint://still-listening"));
}

// Connects to the socket and sends nothing, as a stalled or idle client would.
int ConnectIdle(const std::filesystem::path& dir) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, DeepLinkSocket::SocketPath(dir).c_str(), sizeof(address.sun_path) - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST_F(DeepLinkSocketTest, IdleConnectionsDoNotHoldUpALinkBehindThem) {
  std::vector<std::string> taken;
  // The handler runs away from the test's thread, so both sides lock before touching the list.
  std::mutex takenMutex;
  auto socket = DeepLinkSocket::Open(dir, [&](std::string url) {
    const std::lock_guard lock(takenMutex);
    taken.push_back(std::move(url));
    return true;
  });
  ASSERT_TRUE(socket);
  std::vector<int> idle;
  for (int i = 0; i < 8; ++i) {
    idle.push_back(ConnectIdle(dir));
    ASSERT_GE(idle.back(), 0);
  }
  // Send gives up after 2 s, the time each idle sender is allowed: served one after another the
  // link would wait 16 s behind them.
  const auto start = std::chrono::steady_clock::now();
  std::string reply;
  EXPECT_TRUE(DeepLinkSocket::Send(dir, "slidepaint://level/9", &reply));
  EXPECT_EQ(reply, "ok");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  {
    const std::lock_guard lock(takenMutex);
    EXPECT_EQ(taken, std::vector<std::string>{"slidepaint://level/9"});
  }
  // The idle senders still get their answer once their time is up.
  char answer[16] = {};
  // Blocks until the listener gives up on this client. The raw answer ends in a newline, which the
  // reply from Send does not show; a failed read gives -1 and is turned into an empty string.
  const ssize_t n = ::recv(idle.front(), answer, sizeof(answer) - 1, 0);
  EXPECT_EQ(std::string(answer, n > 0 ? static_cast<std::size_t>(n) : 0), "rejected\n");
  for (int fd : idle) ::close(fd);
}

}  // namespace
}  // namespace engine
