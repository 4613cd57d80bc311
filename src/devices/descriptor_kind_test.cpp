/*
 * Opens one real descriptor of each sort and checks both predicates against a table of expected
 * answers, so the kernel itself decides what each descriptor is.
 */
#include "devices/descriptor_kind.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

namespace wallnote {
namespace {

// The descriptors a BBS may leave in a door: the caller's connection, its
// listening socket, a pseudo-terminal, a file; and one that is not open.
TEST(DescriptorKindTest, OnlyAConnectedStreamSocketIsACallersConnection) {
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  int datagrams[2];
  // Both ends of a datagram pair have a peer, so getpeername succeeds on them and only the SO_TYPE
  // check makes the answer false.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM, 0, datagrams), 0);
  const int listening = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  // The port stays 0, so the kernel picks a free one and the test cannot clash with a port in use.
  sockaddr_in any{};
  any.sin_family = AF_INET;
  any.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
  ASSERT_EQ(listen(listening, 1), 0);
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const int file = open("/dev/null", O_RDONLY);
  ASSERT_GE(file, 0);
  // Duplicating and closing gives a number that was valid a moment ago. Nothing is opened between
  // here and the checks, or the number could be handed out again.
  int closed = dup(file);
  ASSERT_GE(closed, 0);
  close(closed);

  struct Case {
    const char* what;
    int fd;
    bool socket;
    bool connected;
  };
  const Case cases[] = {
      {"connected stream", pair[0], true, true},
      {"datagram", datagrams[0], true, false},
      {"listening", listening, true, false},
      {"pseudo-terminal", slave, false, false},
      {"file", file, false, false},
      {"not open", closed, false, false},
      {"negative", -1, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSocket(c.fd), c.socket) << c.what;
    EXPECT_EQ(IsConnectedStreamSocket(c.fd), c.connected) << c.what;
  }
  // The number in closed is left out because it has been closed already.
  for (int fd : {pair[0], pair[1], datagrams[0], datagrams[1], listening, master, slave, file})
    close(fd);
}

}  // namespace
}  // namespace wallnote
