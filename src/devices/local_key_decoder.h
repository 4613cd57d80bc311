#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace wallnote {

// Turns the bytes a local terminal sends into the door's keys. An ordinary
// byte is a one-byte key (Enter arrives as CR; BS and DEL stay as they are).
// The escape sequences of the cursor keys, Home, End, PgUp, PgDn, Insert,
// Delete and F1 to F12, in their xterm, VT and Linux console forms, become two
// bytes: 0 and the PC scan code. Any other sequence is dropped whole, so its
// bytes never arrive as keys. A UTF-8 character becomes the code page 437
// byte that shows it, or nothing when the PC cannot show it.
//
// The decoder never reads a clock: a lone ESC stays held until more bytes
// arrive or the owner reports a pause, so its behaviour depends only on what
// it is fed.
class LocalKeyDecoder {
 public:
  // PC scan codes of the keys that have no character.
  static constexpr int kUp = 72;
  static constexpr int kDown = 80;
  static constexpr int kLeft = 75;
  static constexpr int kRight = 77;
  static constexpr int kHome = 71;
  static constexpr int kEnd = 79;
  static constexpr int kPageUp = 73;
  static constexpr int kPageDown = 81;
  static constexpr int kInsert = 82;
  static constexpr int kDelete = 83;
  static constexpr int kF1 = 59;  // F1 to F10 are 59 to 68
  static constexpr int kF11 = 133;
  static constexpr int kF12 = 134;

  // Decodes bytes as they arrived; a sequence may be split across calls.
  void Feed(std::string_view bytes);
  // Reports that nothing more arrived for a moment: a held lone ESC becomes
  // the Escape key and any unfinished sequence or character is dropped.
  void Pause();
  // True while bytes are held waiting for the rest of a sequence or character.
  bool Pending() const { return !held_.empty(); }
  // True when a decoded key is waiting to be taken.
  bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key not yet taken.
  std::optional<std::string> Next();

 private:
  void Take(unsigned char byte);
  void TakeInEscape(unsigned char byte);
  void TakeInUtf8(unsigned char byte);
  void Finish(std::optional<int> scanCode);
  void Drop();

  // The unfinished escape sequence or UTF-8 character, from its first byte.
  std::string held_;
  // The held sequence grew too long to be any key's and is being skipped.
  bool overlong_ = false;
  std::deque<std::string> keys_;
};

}  // namespace wallnote
