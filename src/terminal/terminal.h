#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "terminal/caller_key_decoder.h"
#include "terminal/console.h"
#include "terminal/key_wait.h"
#include "terminal/link.h"
#include "terminal/output_bound.h"
#include "terminal/wait_limits.h"

namespace wallnote {

enum class InputMode { kPlain = 1, kDigits = 2, kMasked = 3 };

// What InputLine does with what the caller sent before the line began: drop
// it, as every prompt does, or keep it as the start of the line (the next
// line of a message, where what came ahead is the caller's pasted text).
enum class TypeAhead { kDrop, kKeep };

// The centring count: how many blanks put a text of n bytes in the middle of
// 80 columns (none for 79 or more).
int CenteringCount(std::size_t n);

// Returns the text with the centring count of blanks in front; pipe codes
// count as ordinary characters.
std::string Center(std::string_view text);

// Everything shown goes through here: each operation writes the local screen
// first, then sends the same bytes to the caller. Output is buffered on both
// sides and written out before every wait for a key.
class Terminal {
 public:
  Terminal(Link& link, Console& console, KeyWait& wait);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // 1 gives the caller ANSI colour and clearing, 0 plain text; other values
  // act as the individual operations describe.
  void SetGraphicsMode(double mode) { graphicsMode_ = mode; }

  // From here on every wait for a key (GetKey, InputLine, WaitForChoice,
  // AskYesNo and the prompts built on them) runs under these limits, timed by
  // the clock's steady count: a warning due rings BEL on both sides, and a
  // limit reached throws LimitReached out of the wait. Every wait for the
  // caller's line to take output runs under them too: the time left running
  // out throws LimitReached, and a line that takes no byte for the stall
  // limit throws HangUp.
  void LimitWaits(Clock& clock, const WaitLimits& limits);
  // From here on output to the caller's line is the door's last words: each
  // write waits at most kFarewellBound for the line to take a byte, drops
  // what it could not send, and never throws. Needs LimitWaits first.
  void BeginLastWords() { outputBound_.BeginLastWords(); }

  // Text and a line end: CR LF for the caller.
  void SendLine(std::string_view text);
  // Text with no line end.
  void SendText(std::string_view text);
  // Clears the local screen; the caller gets ESC [2J ESC [H (mode 1), CR LF
  // CR LF (mode 0) or nothing.
  void ClearScreen();
  // Sets the local colours and, in mode 1, sends the ANSI sequence every time.
  // A foreground outside 0-15 acts as 15, a background outside 0-7 as 0.
  void SetColor(int fg, int bg);
  // Blanks to centre the text in 80 columns, the text, a line end.
  void CenterLine(std::string_view text);
  // Erases the character before the cursor: BS, blank, BS for the caller.
  void Backspace();
  // Shows baseName.ans (mode not 0) or baseName.asc line by line, as stored.
  // The caller has checked that it exists; a failure to read it is fatal.
  void DisplayFile(std::string_view baseName);

  // Drops the caller's type-ahead, writes the pending output and waits for the
  // next key, local keyboard first. Never echoes, never times out. A caller's
  // escape sequence is one kKeyWithoutCharacter.
  std::string GetKey();
  // Reads one edited line, ended by CR. Modes: plain and masked limit the
  // length to maxLen; digits limits the typed number's value to maxLen. BS
  // and DEL erase. Every refused key (a key without a character too) rings
  // the bell. Type-ahead is dropped first unless typeAhead keeps it.
  std::string InputLine(int maxLen, InputMode mode, TypeAhead typeAhead = TypeAhead::kDrop);
  // Waits for a key whose upper-case form is in allowed and returns that
  // upper-case byte; every other key rings the bell. Echoes nothing.
  char WaitForChoice(std::string_view allowed);
  // Shows "[Yes] " or "[No] ", takes Y, N or Enter (the default) and echoes
  // "Yes" or "No" on the line.
  bool AskYesNo(bool defaultYes);

  // Writes out what is pending on both sides.
  void Flush();

  // For a look at the caller's terminal before the title: sends bytes to
  // the caller alone, as the line speaks, and writes them out at once.
  void SendToCallerOnly(std::string_view bytes);
  // Takes what the caller's line brings, as keys typed ahead (the first
  // prompt drops them), until done() is true or the steady clock reaches
  // untilMs. A key pressed at the local keyboard meanwhile is kept for the
  // first prompt.
  void AwaitCaller(Clock& clock, std::int64_t untilMs, const std::function<bool()>& done);
  // The next cursor position report from the caller is no key, whenever it
  // comes; its column is kept for TakeReportedColumn.
  void AwaitCursorReport() { callerKeys_.AwaitCursorReport(); }
  std::optional<int> TakeReportedColumn() { return callerKeys_.TakeReportedColumn(); }

  // Shows text on the local screen only, on a line of its own (a new line
  // first unless the cursor stands at the start of one): for what the sysop
  // must see once the caller has gone.
  void ShowLocalLine(std::string_view text);

 private:
  // The next key, without dropping type-ahead or flushing first.
  std::string NextKey();
  // The next key made of bytes already read from the caller's line; nothing
  // when they make none yet.
  std::optional<std::string> TakeCallerKey();
  // Drops the caller's type-ahead: what the line has received, and the keys
  // and the sequence under way it makes.
  void DropTypeAhead();
  // Blocks until input may be there, for no longer than the limits allow
  // nor, when pauseMs is not negative, pauseMs.
  KeySource AwaitInput(int pauseMs);
  // How long the caller's next byte may take: kSequencePauseMs while a
  // sequence or a character is under way, else -1 (no bound).
  int CallerPauseMs() const;
  // Nothing came within that pause: what was under way is a key of its own.
  void CallerPaused();

  Link& link_;
  Console& console_;
  KeyWait& wait_;
  double graphicsMode_ = 0;
  // Whether the local cursor stands at the start of a line.
  bool atLineStart_ = true;
  // The limits on waiting; none without a clock.
  Clock* limitClock_ = nullptr;
  WaitLimits limits_;
  OutputBound outputBound_;
  CallerKeyDecoder callerKeys_;
  // Local keys read while no key was awaited, for the next wait.
  std::deque<std::string> heldLocalKeys_;
};

}  // namespace wallnote
