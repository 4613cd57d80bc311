#pragma once

#include <unistd.h>

#include "devices/stream_link.h"
#include "devices/terminal_mode.h"

namespace wallnote {

// The caller on standard input and output, as BBS software, inetd and socat
// run doors: inFd for what the caller types, outFd for what the door sends
// (0 and 1 unless a test hands in others). The line is always active; the
// port number is not looked at. When inFd is a terminal, OpenPort puts it in
// raw mode (echo, line editing, signal characters, CR/LF translation, eight
// bit stripping, parity marking and XON/XOFF off, output untouched) without
// ever changing its speed, parity or character size, and ClosePort or the
// destructor puts back exactly what was found (through the terminal's name
// when the descriptor has hung up). A pipe or a socket gets no settings at
// all. The descriptors stay blocking: their open file is shared with the
// BBS, so input is read only once poll() says it is there, and output goes
// through a private non-blocking description (NonBlockingWriter). End of
// file, a broken pipe or a hang-up throws HangUp.
//
// A socket on inFd (inetd, systemd's Accept=yes, socat without pty) is a
// telnet client's connection, unless the settings say otherwise; OpenPort then
// sends the telnet offer, and the line speaks telnet from then on.
//
// The same link runs a descriptor a BBS handed over as the caller's serial
// line (flowControlAsFound): raw bytes both ways as above, but its XON/XOFF
// stays as the BBS set it, as its speed and parity do. The descriptors are
// borrowed: the link never closes them.
class StdioLink final : public StreamLink {
 public:
  explicit StdioLink(FdView inFd = STDIN_FILENO, FdView outFd = STDOUT_FILENO,
                     LineSettings settings = {}, bool flowControlAsFound = false)
      : StreamLink(settings), flowControlAsFound_(flowControlAsFound) {
    stream().Attach(inFd, outFd);
  }
  ~StdioLink() override { ClosePort(); }

  void OpenPort(int port, int irq, int dataBits, int parity, std::int32_t baud, int flow) override;
  void ClosePort() override;

 private:
  bool flowControlAsFound_;
  bool opened_ = false;
  SavedTerminal saved_;
};

}  // namespace wallnote
