#include "devices/rlogin_link.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <memory>
#include <utility>

#include "devices/rlogin_codec.h"

namespace wallnote {

RloginLink::RloginLink(FdView inFd, FdView outFd, LineSettings settings, std::string terminalType)
    : StreamLink(settings), terminalType_(std::move(terminalType)) {
  stream().Attach(inFd, outFd);
  // Each echo and prompt goes out as it is flushed, not held back to be
  // joined with the next.
  const int on = 1;
  ::setsockopt(outFd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void RloginLink::OpenPort(int, int, int, int, std::int32_t, int) {
  if (opened_) return;
  opened_ = true;
  Speak(std::make_unique<RloginCodec>(terminalType_));
}

}  // namespace wallnote
