#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "devices/local_key_decoder.h"
#include "devices/non_blocking_writer.h"
#include "devices/terminal_mode.h"
#include "terminal/console.h"

namespace wallnote {

// The sysop's screen and keyboard on a terminal: text goes to outFd, keys
// come from inFd (-1 for no keyboard). While the console exists a keyboard
// that is a terminal is in raw mode; the destructor writes out what is left,
// resets the screen's colours if any were sent, and puts back exactly the
// settings found. Code page 437 bytes 0x80 to 0xFF are shown as UTF-8 and PC
// colours as ANSI sequences; bytes below 0x80 go out as they are, so the
// ANSI sequences of display files work. Output is buffered and written at
// Flush and when the buffer is large.
//
// The local screen is best effort and never holds the door: output goes
// through a NonBlockingWriter, so a screen that takes nothing (stopped with
// Scroll Lock or Ctrl-S, or a window nobody reads) costs one flush at most
// kStallMs, after which that flush's output is dropped, and later flushes
// drop theirs at once until the screen takes bytes again. A failing write is
// dropped quietly, a stop signal ends a flush after the write under way, and
// nothing here ever throws. At end of file (or an error) on the keyboard
// InputFd becomes -1 for good.
class TtyConsole final : public Console {
 public:
  TtyConsole(FdView inFd, FdView outFd);
  ~TtyConsole() override;
  TtyConsole(const TtyConsole&) = delete;
  TtyConsole& operator=(const TtyConsole&) = delete;

  void Clear() override;
  // Sends the colours only when they differ from the ones last sent.
  void SetColors(int fg, int bg) override;
  void Write(std::string_view text) override;
  void NewLine() override;
  void Backspace() override;
  // Reads whatever the keyboard has sent, without waiting except for up to
  // kEscapePauseMs for the rest of a started key sequence, and returns the
  // oldest decoded key.
  std::optional<std::string> ReadKey() override;
  bool HasReadAhead() const override { return decoder_.HasKey() || decoder_.Pending(); }
  void Flush() override;
  int InputFd() const override { return keyboardOpen_ ? inFd_.get() : -1; }

  // A terminal sends a key's whole sequence at once; an ESC with nothing
  // after it for this long was the Escape key.
  static constexpr int kEscapePauseMs = 50;

 private:
  void Put(std::string_view bytes);
  // Reads once if the keyboard has something within timeoutMs; false when
  // nothing came.
  bool ReadKeyboard(int timeoutMs);
  // How Flush waits for room and takes failures.
  struct ScreenFlush;

  FdView inFd_;
  NonBlockingWriter screen_;
  bool keyboardOpen_;
  // Set once the screen has refused output for good (a closed pipe, a
  // terminal that hung up): nothing more is tried.
  bool screenBroken_ = false;
  // Set when a flush gave up on a screen that took nothing; cleared as soon
  // as a write goes through.
  bool stalled_ = false;
  std::optional<std::pair<int, int>> colours_;
  std::string output_;
  std::string_view lineEnd_ = "\r\n";
  LocalKeyDecoder decoder_;
  SavedTerminal saved_;
};

}  // namespace wallnote
