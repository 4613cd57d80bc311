#include "devices/rlogin_relay.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "devices/stdio_link.h"

namespace wallnote {
namespace {

using namespace std::string_literals;
using std::chrono::milliseconds;

// The caller's line and the server, each a socket pair: the test holds the
// caller's terminal end and the server's end.
class RloginRelayTest : public ::testing::Test {
 protected:
  RloginRelayTest() {
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, callerEnds_), 0);
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, serverEnds_), 0);
  }
  ~RloginRelayTest() override {
    for (const int fd : {callerEnds_[0], callerEnds_[1], serverEnds_[0], serverEnds_[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }

  // What one end has received within a moment.
  static std::string Received(int fd) {
    std::string bytes(4096, '\0');
    std::this_thread::sleep_for(milliseconds(50));
    const ssize_t n = ::recv(fd, bytes.data(), bytes.size(), MSG_DONTWAIT);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
  }
  static void Close(int& fd) {
    ::close(fd);
    fd = -1;
  }

  int callerEnds_[2] = {-1, -1};  // [0] the door's side of the caller's line
  int serverEnds_[2] = {-1, -1};  // [0] the relay's side of the server
};

TEST_F(RloginRelayTest, PassesBytesBothWaysUntilTheServerCloses) {
  StdioLink caller(callerEnds_[0], callerEnds_[0], LineSettings{true, false, false, false});
  caller.OpenPort(1, 0, 8, 0, 0, 3);
  std::thread far([&] {
    // The accepting byte, then the door's bytes with a 255 in them.
    ::send(serverEnds_[1], "\0title \xff!"s.data(), 9, 0);
    EXPECT_EQ(Received(callerEnds_[1]), "title \xff\xff!");
    // The caller's telnet is taken off (IAC IAC is one 255); CR NUL goes on
    // as it is, one Enter for the server's key decoder.
    ::send(callerEnds_[1], "q\xff\xff\r\0"s.data(), 5, 0);
    EXPECT_EQ(Received(serverEnds_[1]), "q\xff\r\0"s);
    Close(serverEnds_[1]);
  });
  EXPECT_EQ(RelayToServer(caller, serverEnds_[0], std::nullopt), RelayEnd::kServerClosed);
  far.join();
}

TEST_F(RloginRelayTest, EndsWhenTheCallerHangsUpOrTheTimeRunsOut) {
  {
    StdioLink caller(callerEnds_[0], callerEnds_[0], LineSettings{false, false, false, false});
    caller.OpenPort(1, 0, 8, 0, 0, 3);
    Close(callerEnds_[1]);
    EXPECT_EQ(RelayToServer(caller, serverEnds_[0], std::nullopt), RelayEnd::kCallerGone);
  }
  int more[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, more), 0);
  StdioLink caller(more[0], more[0], LineSettings{false, false, false, false});
  caller.OpenPort(1, 0, 8, 0, 0, 3);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RelayToServer(caller, serverEnds_[0], milliseconds(100)), RelayEnd::kTimeUp);
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(100));
  ::close(more[0]);
  ::close(more[1]);
}

TEST_F(RloginRelayTest, SendsTheHandshakeOfTheBbsCaller) {
  EXPECT_EQ(RloginClientHandshake("secret", "[LKS]John Smith", 38400),
            "\0secret\0[LKS]John Smith\0ansi/38400\0"s);
  EXPECT_EQ(RloginClientHandshake("", "John Smith", 0), "\0\0John Smith\0ansi\0"s);
}

}  // namespace
}  // namespace wallnote
