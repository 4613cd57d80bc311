#pragma once

#include <termios.h>

namespace wallnote {

// The settings found, changed only as a door needs a terminal: no echo, no
// line editing, no signal characters, no CR/LF translation either way, all
// eight bits kept, no XON/XOFF, no break turned into a signal, output passed
// untouched, and a read returning as soon as one byte is there. Speed,
// parity and character size are left as they are.
termios RawSettings(const termios& found);

// Remembers a terminal's settings and puts them back exactly, once, at
// Restore or at destruction. Nothing here throws: a terminal that has hung up
// refuses to be restored, and that is not worth failing for.
class SavedTerminal {
 public:
  SavedTerminal() = default;
  ~SavedTerminal() { Restore(); }
  SavedTerminal(const SavedTerminal&) = delete;
  SavedTerminal& operator=(const SavedTerminal&) = delete;

  // Remembers fd's current settings; false (and nothing remembered) when fd
  // is not a terminal.
  bool Save(int fd);
  // Applies settings to the remembered terminal (TCSANOW); false on failure.
  bool Apply(const termios& settings);
  // Puts the remembered settings back and forgets the terminal.
  void Restore();

  bool saved() const { return fd_ >= 0; }
  const termios& found() const { return found_; }

 private:
  int fd_ = -1;
  termios found_{};
};

}  // namespace wallnote
