#include "devices/stdio_link.h"

#include <termios.h>

namespace wallnote {

void StdioLink::OpenPort(int, int, int, int, std::int32_t, int) {
  if (saved_.saved() || isatty(inFd_) == 0) return;
  // A terminal that refuses raw mode is used as it is: the caller can still
  // type, only less comfortably.
  if (saved_.Save(inFd_)) saved_.Apply(RawSettings(saved_.found()));
}

void StdioLink::FlushInput() {
  if (isatty(inFd_) != 0) {
    tcflush(inFd_, TCIFLUSH);
    stream_.DropReceived();
  } else {
    stream_.DropAvailable();
  }
}

void StdioLink::ClosePort() {
  stream_.FlushBestEffort();
  saved_.Restore();
}

}  // namespace wallnote
