#include "devices/rlogin_link.h"

#include <memory>

#include "devices/rlogin_codec.h"

namespace wallnote {

RloginLink::RloginLink(int inFd, int outFd, LineSettings settings) : StreamLink(settings) {
  stream().Attach(inFd, outFd);
}

void RloginLink::OpenPort(int, int, int, int, std::int32_t, int) {
  if (opened_) return;
  opened_ = true;
  Speak(std::make_unique<RloginCodec>());
}

}  // namespace wallnote
