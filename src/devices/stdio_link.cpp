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
  const bool telnet = settings_.telnet.value_or(IsSocket(inFd_));
  stream_.SetSpeech({telnet, settings_.utf8});
  if (telnet && settings_.offer) stream_.QueueRaw(TelnetDecoder::Offer());
  if (isatty(inFd_) == 0) return;
  // A terminal that refuses raw mode is used as it is: the caller can still
  // type, only less comfortably.
  if (saved_.Save(inFd_)) saved_.Apply(RawSettings(saved_.found()));
}

void StdioLink::ClosePort() {
  stream_.FlushBestEffort();
  saved_.Restore();
}

}  // namespace wallnote
