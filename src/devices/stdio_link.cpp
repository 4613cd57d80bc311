#include "devices/stdio_link.h"

#include <sys/stat.h>
#include <termios.h>

namespace wallnote {

namespace {

bool IsSocket(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

}  // namespace

void StdioLink::OpenPort(int, int, int, int, std::int32_t, int) {
  if (opened_) return;
  opened_ = true;
  const int inFd = InputFd();
  Speak(TelnetOrRaw(settings().telnet.value_or(IsSocket(inFd))));
  if (isatty(inFd) == 0) return;
  // A terminal that refuses raw mode is used as it is: the caller can still
  // type, only less comfortably.
  if (saved_.Save(inFd)) saved_.Apply(RawSettings(saved_.found()));
}

void StdioLink::ClosePort() {
  stream().FlushBestEffort();
  stream().LetFarSideRead();
  saved_.Restore();
}

}  // namespace wallnote
