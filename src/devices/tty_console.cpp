#include "devices/tty_console.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "devices/signals.h"
#include "platform/cp437.h"
#include "terminal/ansi_colour.h"

namespace wallnote {

// Never throws and never holds the door: a screen that takes nothing for
// kStallMs is given up on for this flush, and later flushes do not wait for
// it again until a write goes through.
struct TtyConsole::ScreenFlush {
  TtyConsole& console;
  bool WaitForRoom(int fd) {
    // Once a flush has given up, the next ones do not wait again: a sysop's
    // Scroll Lock must not slow down every prompt the caller gets.
    const int timeoutMs = console.stalled_ || StopRequested() ? 0 : kStallMs;
    pollfd room{fd, POLLOUT, 0};
    // A hang-up or an error counts as room: the write that follows finds out.
    if (poll(&room, 1, timeoutMs) > 0) return true;
    console.stalled_ = true;
    return false;
  }
  void Wrote() { console.stalled_ = false; }
  // A closed pipe or a terminal that hung up: nothing more is tried.
  void Failed(int) { console.screenBroken_ = true; }
  // The door is on its way out: the rest is not worth any wait.
  static void Stopped() {}
};

TtyConsole::TtyConsole(FdView inFd, FdView outFd) : inFd_(inFd), keyboardOpen_(inFd.valid()) {
  screen_.Open(outFd);
  if (keyboardOpen_ && isatty(inFd.get()) != 0 && saved_.Save(inFd)) {
    saved_.Apply(RawSettings(saved_.found()));
  }
  // A terminal left in cooked mode (the usage text, standard error) turns
  // "\n" into CR LF itself; anything else gets CR LF from here.
  termios output{};
  if (isatty(outFd.get()) != 0 && tcgetattr(outFd.get(), &output) == 0 &&
      (output.c_oflag & OPOST) != 0 && (output.c_oflag & ONLCR) != 0) {
    lineEnd_ = "\n";
  }
}

TtyConsole::~TtyConsole() {
  // The sysop's terminal goes back to its own colours, not the door's last.
  if (colours_) Put("\x1b[0m");
  Flush();
  saved_.Restore();
}

void TtyConsole::Clear() { Put("\x1b[2J\x1b[H"); }

void TtyConsole::SetColors(int fg, int bg) {
  if (colours_ && colours_->first == fg && colours_->second == bg) return;
  colours_ = std::make_pair(fg, bg);
  std::string sequence = fg >= 8 ? "\x1b[0;1;" : "\x1b[0;";
  sequence += std::to_string(30 + kAnsiColourIndex[(fg & 15) % 8]);
  sequence += ';';
  sequence += std::to_string(40 + kAnsiColourIndex[bg & 7]);
  sequence += 'm';
  Put(sequence);
}

void TtyConsole::Write(std::string_view text) {
  for (char ch : text) AppendUtf8(Cp437ToUnicode(static_cast<unsigned char>(ch)), output_);
  if (output_.size() >= kOutputLimit) Flush();
}

void TtyConsole::NewLine() { Put(lineEnd_); }

void TtyConsole::Backspace() { Put("\b \b"); }

void TtyConsole::Put(std::string_view bytes) {
  output_ += bytes;
  if (output_.size() >= kOutputLimit) Flush();
}

void TtyConsole::Flush() {
  if (!screenBroken_) {
    ScreenFlush policy{*this};
    std::size_t written = 0;
    WriteOut(screen_, output_, written, policy);
  }
  output_.clear();
}

std::optional<std::string> TtyConsole::ReadKey() {
  if (std::optional<std::string> key = decoder_.Next()) return key;
  if (keyboardOpen_) {
    ReadKeyboard(0);
    // Waiting for the rest of a sequence stops once there is a key to give:
    // a steady stream of bytes must not keep the door here.
    while (keyboardOpen_ && decoder_.Pending() && !decoder_.HasKey() &&
           ReadKeyboard(kEscapePauseMs)) {
    }
  }
  if (decoder_.Pending() && !decoder_.HasKey()) decoder_.Pause();
  return decoder_.Next();
}

bool TtyConsole::ReadKeyboard(int timeoutMs) {
  pollfd ready{inFd_.get(), POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return false;
  if ((ready.revents & POLLNVAL) != 0) {
    keyboardOpen_ = false;
    return false;
  }
  char buffer[kReadPiece];
  const ssize_t n = read(inFd_.get(), buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return false;
  // End of file, or an error such as EIO from a terminal that hung up: the
  // keyboard is finished, and the wait must stop watching it or it would
  // spin.
  keyboardOpen_ = false;
  return false;
}

}  // namespace wallnote
