#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wallnote {

// The sysop's local screen and keyboard. Text is code page 437; colours are PC
// colour numbers (foreground 0-15, background 0-7).
class Console {
 public:
  virtual ~Console() = default;

  virtual void Clear() = 0;
  virtual void SetColors(int fg, int bg) = 0;
  virtual void Write(std::string_view text) = 0;
  virtual void NewLine() = 0;
  // Moves one column left, writes a blank there and moves back onto it.
  virtual void Backspace() = 0;
  // Returns a waiting key without blocking: one byte for a character, two bytes
  // (0 and the scan code) for a key without one.
  virtual std::optional<std::string> ReadKey() = 0;
  // True when bytes read from the keyboard earlier (a key, or the start of
  // one) are held for ReadKey. Asks the system nothing.
  virtual bool HasReadAhead() const = 0;
  virtual void Flush() = 0;
  // The descriptor that becomes readable when the sysop types, or -1 when there
  // is no keyboard (or it has reached end of file).
  virtual int InputFd() const = 0;
};

// No local screen: every operation does nothing and no key ever arrives.
class NoConsole final : public Console {
 public:
  void Clear() override {}
  void SetColors(int, int) override {}
  void Write(std::string_view) override {}
  void NewLine() override {}
  void Backspace() override {}
  std::optional<std::string> ReadKey() override { return std::nullopt; }
  bool HasReadAhead() const override { return false; }
  void Flush() override {}
  int InputFd() const override { return -1; }
};

}  // namespace wallnote
