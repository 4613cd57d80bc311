#pragma once

#include <unistd.h>

#include <string>

#include "devices/stream_link.h"

namespace wallnote {

// The caller of the door server: an RLogin connection on standard input and
// output whose handshake has been taken and accepted. It speaks RloginCodec
// in the charset the settings ask for; a socket has no terminal settings to
// change or put back.
class RloginLink final : public StreamLink {
 public:
  // terminalType is the one the handshake gave, which the charset
  // detection reads.
  explicit RloginLink(FdView inFd = STDIN_FILENO, FdView outFd = STDOUT_FILENO,
                      LineSettings settings = {}, std::string terminalType = {});
  ~RloginLink() override { ClosePort(); }

  void OpenPort(int port, int irq, int dataBits, int parity, std::int32_t baud, int flow) override;
  void ClosePort() override {
    stream().FlushBestEffort();
    stream().LetFarSideRead();
  }

 private:
  bool opened_ = false;
  std::string terminalType_;
};

}  // namespace wallnote
