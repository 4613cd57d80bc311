/*
 * Runs the reading of an opening and both answers over real kernel sockets. A LoopbackConnection
 * holds both ends in one process: a test sends at the client end, hands the server end to the
 * function under test, then checks the returned opening or what reached the client. Timing matters
 * here, so waits are shortened where a timeout is the expected result.
 */
#include "devices/rlogin_opening.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace wallnote {
namespace {

using namespace std::string_literals;
using std::chrono::milliseconds;

// Both ends of one loopback TCP connection; the server end is what the door
// gets as standard input.
class LoopbackConnection {
 public:
  LoopbackConnection() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    EXPECT_EQ(::listen(listener, 1), 0);
    // The bind left the port at 0, so the kernel chose a free one; this reads it back for
    // connect().
    EXPECT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    client_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The kernel completes the connection into the listen queue, so connect() returns before
    // accept() runs and one thread can do both.
    EXPECT_EQ(::connect(client_, reinterpret_cast<sockaddr*>(&address), size), 0);
    server_ = ::accept(listener, nullptr, nullptr);
    ::close(listener);
  }
  ~LoopbackConnection() {
    if (client_ >= 0) ::close(client_);
    ::close(server_);
  }
  LoopbackConnection(const LoopbackConnection&) = delete;
  LoopbackConnection& operator=(const LoopbackConnection&) = delete;

  int client() const { return client_; }
  int server() const { return server_; }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  }
  void CloseClient() {
    ::close(client_);
    // Keeps the destructor from closing the same descriptor number twice.
    client_ = -1;
  }
  // What the client has received so far.
  std::string Received() const {
    std::string bytes(256, '\0');
    // Without MSG_DONTWAIT a client that was sent nothing would block here; now that gives an
    // empty string.
    const ssize_t n = ::recv(client_, bytes.data(), bytes.size(), MSG_DONTWAIT);
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
  }

 private:
  int client_ = -1;
  int server_ = -1;
};

TEST(RloginOpeningTest, TakesOnlyTheHandshakeHoweverItArrives) {
  LoopbackConnection connection;
  // The s suffix keeps the zero bytes; a plain literal would end at the first one and give an
  // empty string.
  const std::string handshake = "\0secret\0[LKS]mary\0ansi/38400\0"s;
  std::thread sender([&] {
    // One byte per send, 29 in all, makes the handshake span many reads, so the reader must carry
    // its state between them.
    for (const char c : handshake) {
      connection.Send(std::string(1, c));
      std::this_thread::sleep_for(milliseconds(2));
    }
    connection.Send("keys");
  });
  const RloginOpening opening = ReadRloginOpening(connection.server(), milliseconds(5000));
  // Joined before any ASSERT can return, since destroying a joinable thread ends the program. It
  // also means "keys" has been sent.
  sender.join();
  ASSERT_FALSE(opening.refusal) << *opening.refusal;
  EXPECT_EQ(NetAddressText(opening.peer), "127.0.0.1");
  EXPECT_EQ(opening.handshake.clientUser, "secret");
  EXPECT_EQ(opening.handshake.serverUser, "[LKS]mary");
  EXPECT_EQ(opening.handshake.terminalType, "ansi");
  EXPECT_EQ(opening.handshake.terminalSpeed, "38400");
  // What came after the handshake is still on the socket for the visit.
  std::string rest(16, '\0');
  ASSERT_EQ(::recv(connection.server(), rest.data(), rest.size(), 0), 4);
  EXPECT_EQ(rest.substr(0, 4), "keys");
}

TEST(RloginOpeningTest, RefusesWhatIsNoWholeHandshake) {
  struct Case {
    std::string sent;
    bool closeAfter;
    std::string refusal;
  };
  // An open client that falls silent runs into the timeout, a closed one into end of stream. The
  // 200 bytes pass the limit of 128 with no closing zero needed.
  const Case cases[] = {
      {"\0a\0b\0ansi"s, true, "the connection ended during the handshake"},
      {"", true, "the connection ended during the handshake"},
      {"\0a\0b"s, false, "no whole handshake within 10 seconds"},
      {"\xff\xfd\x01"s, false, "the handshake does not start with an empty string"},
      {"\0"s + std::string(200, 'x'), false, "a handshake string is longer than 128 bytes"},
  };
  for (const Case& c : cases) {
    LoopbackConnection connection;
    connection.Send(c.sent);
    if (c.closeAfter) connection.CloseClient();
    // The expected text says 10 seconds whatever wait is passed.
    const RloginOpening opening = ReadRloginOpening(connection.server(), milliseconds(100));
    EXPECT_EQ(opening.refusal.value_or(""), c.refusal) << c.sent;
  }
}

TEST(RloginOpeningTest, RefusesAnythingButATcpConnection) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // The second is a stream socket, but not a TCP one.
  for (const int fd : {pipeEnds[0], pair[0]}) {
    const RloginOpening opening = ReadRloginOpening(fd, milliseconds(100));
    EXPECT_EQ(opening.refusal.value_or(""), "standard input is not a TCP connection");
  }
  for (const int fd : {pipeEnds[0], pipeEnds[1], pair[0], pair[1]}) ::close(fd);
}

TEST(RloginOpeningTest, AnswersWithOneByte) {
  LoopbackConnection connection;
  SendRloginAccept(connection.server());
  // Must come last: it shuts down the sending side, then drains for up to 150 ms because this
  // client stays open and silent.
  SendRloginRefusal(connection.server(), "wallnote: wrong secret for [DP]");
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_EQ(connection.Received(), "\0\x01wallnote: wrong secret for [DP]\r\n"s);
}

}  // namespace
}  // namespace wallnote
