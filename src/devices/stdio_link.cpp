#include "devices/stdio_link.h"

#include <termios.h>

#include "devices/descriptor_kind.h"

namespace wallnote {

void StdioLink::OpenPort(int, int, int, int, std::int32_t, int) {
  if (opened_) return;
  opened_ = true;
  const int inFd = InputFd();
  Speak(TelnetOrRaw(settings().telnet.value_or(IsSocket(inFd))));
  if (isatty(inFd) == 0) return;
  // A terminal that refuses raw mode is used as it is: the caller can still
  // type, only less comfortably.
  if (!saved_.Save(inFd)) return;
  termios raw = RawSettings(saved_.found());
  if (flowControlAsFound_) {
    raw.c_iflag = (raw.c_iflag & ~static_cast<tcflag_t>(IXON)) | (saved_.found().c_iflag & IXON);
  }
  saved_.Apply(raw);
}

void StdioLink::ClosePort() {
  stream().FlushBestEffort();
  stream().LetFarSideRead();
  saved_.Restore();
}

}  // namespace wallnote
