#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace wallnote {

// The key a caller's escape sequence makes (an arrow, Home, Delete, a function
// key), and a character the caller's line could not turn into a byte: it has
// no character, so it is never stored, never one of a prompt's choices, and
// counts as a key other than S where any key is taken. Two bytes, like the
// local keyboard's keys without a character; no PC scan code is 0.
inline const std::string kKeyWithoutCharacter("\0\0", 2);

// Turns the bytes from the caller's line into the door's keys. An ordinary
// byte is a one-byte key. Enter is one CR key however the terminal sends it:
// CR, CR LF or CR NUL (a telnet client), or a lone LF (nc and other raw
// clients whose terminal turns the CR into LF); the LF or NUL right after a
// CR is dropped. ESC followed by [ or O and a complete sequence (parameter
// bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E;
// the Linux console's F keys ESC [ [ A to E too) is one kKeyWithoutCharacter.
// A byte that cannot continue the sequence ends it there and is a key of its
// own; ESC followed by anything but [ or O is the ESC key, then that byte.
// That byte was typed after the key it ended, so the type-ahead drop that
// follows the taking of that key keeps it (and the sequence it starts).
//
// The decoder never reads a clock: its owner waits kSequencePauseMs for each
// next byte of a sequence under way and reports with Pause() that none came,
// so its behaviour depends only on what it is fed.
class CallerKeyDecoder {
 public:
  // How long a sequence's next byte may take; a serial line at 2400 bps
  // brings them 4 ms apart.
  static constexpr int kSequencePauseMs = 150;

  void Feed(unsigned char byte);
  void Feed(std::string_view bytes);
  // Nothing more arrived within kSequencePauseMs: a lone ESC becomes the ESC
  // key, a sequence cut short one kKeyWithoutCharacter.
  void Pause();
  // True while a sequence is under way.
  bool Pending() const { return state_ != State::kGround; }
  bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key not yet taken.
  std::optional<std::string> Next();
  // The caller's type-ahead is dropped: every key decoded and not yet taken
  // goes, and so does the sequence under way, whatever bytes of it arrive
  // later. A CR just dropped still takes the LF or NUL that follows it. The
  // one exception is the byte that ended the sequence whose key was taken
  // last: it stays, as the key it is or the sequence it starts.
  void DropKeys();
  // A cursor position report (ESC [ row ; column R) is awaited: the next one
  // makes no key, whenever it comes and wherever it falls, and its column is
  // kept for TakeReportedColumn.
  void AwaitCursorReport() { reportAwaited_ = true; }
  // The column of the awaited report once it has come, then nothing.
  std::optional<int> TakeReportedColumn() { return std::exchange(reportedColumn_, std::nullopt); }

 private:
  enum class State { kGround, kEscape, kIntroduced, kParameters, kIntermediates, kLinuxFKey };

  void TakeInSequence(unsigned char byte);
  // The sequence under way is over; it makes a key unless it was dropped.
  void EndSequence(std::string key, bool cutOff = false);
  // A complete sequence ended with final: true when it was the awaited
  // cursor report, which is then taken.
  bool TookCursorReport(unsigned char final);
  void Push(std::string key, bool cutOff = false);

  struct DecodedKey {
    std::string key;
    // A sequence ended by a byte that could not continue it; that byte comes
    // next.
    bool cutOff = false;
  };

  State state_ = State::kGround;
  bool afterCr_ = false;
  bool droppingSequence_ = false;
  // The key taken last was cut off: what comes next (the first key, or the
  // sequence under way when there is none) was typed after it.
  bool keepNext_ = false;
  std::deque<DecodedKey> keys_;
  // The parameter bytes of the sequence under way after ESC [.
  std::string parameters_;
  bool controlSequence_ = false;
  bool reportAwaited_ = false;
  std::optional<int> reportedColumn_;
};

}  // namespace wallnote
