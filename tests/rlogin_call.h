#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wallnote {

// One connection to the door server, with the test as the RLogin client:
// the real door is started on the accepted end of a loopback TCP connection
// as inetd or systemd's Accept=yes start it (standard input and output the
// socket), in the current folder, with arguments args. The client's end is
// bound to source first (any 127.x.y.z), so that tests can call from the
// addresses of several BBSes.
class RloginCall {
 public:
  explicit RloginCall(const std::string& source = "127.0.0.1",
                      std::vector<std::string> args = {"--rlogin", "."},
                      std::vector<std::pair<std::string, std::string>> env = {});
  // A connection to a door server already listening on a loopback port (no
  // door of its own: Wait and ErrorOutput have nothing to say).
  explicit RloginCall(int port);
  ~RloginCall();
  RloginCall(const RloginCall&) = delete;
  RloginCall& operator=(const RloginCall&) = delete;

  // Sends bytes as the client.
  void Send(std::string_view bytes);
  // What the door sent since the last read, up to and including text (or
  // whatever came before a few seconds passed or the connection closed).
  std::string ReadUntil(std::string_view text);
  // Everything from here until the door closes the connection.
  std::string ReadToEnd();
  // Closes the client's end.
  void HangUp();
  // Ends what the client sends, still reading what the door sends.
  void StopSending();
  // Waits for the door to end and returns its exit status (-1 when it had
  // to be killed).
  int Wait();
  // What the door wrote to standard error; complete once Wait returned.
  std::string ErrorOutput();
  pid_t pid() const { return pid_; }

 private:
  bool ReadSome(int timeoutMs);

  int client_ = -1;
  int errorEnd_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  bool closed_ = false;
  std::string pending_;
  std::string errors_;
};

// The door server on a loopback port, as `socat TCP-LISTEN:...,fork
// EXEC:...,nofork` runs it: every connection gets its own door with
// "--rlogin ." in the folder that was current when it started.
class RloginServer {
 public:
  RloginServer();
  ~RloginServer();
  RloginServer(const RloginServer&) = delete;
  RloginServer& operator=(const RloginServer&) = delete;

  int port() const { return port_; }
  // Accepts one connection, starts its door and returns the door's pid.
  pid_t AcceptOne();
  // Waits for one door started by AcceptOne and returns its exit status.
  static int WaitFor(pid_t pid);

 private:
  int listener_ = -1;
  int port_ = 0;
};

// The bytes of an RLogin handshake for the strings given.
std::string Handshake(const std::string& client, const std::string& server,
                      const std::string& terminal);

}  // namespace wallnote
