#pragma once

#include <termios.h>

#include <string>

#include "platform/unique_fd.h"

namespace wallnote {

// The settings found, changed only as a door needs a terminal: no echo, no
// line editing, no signal characters, no CR/LF translation either way, all
// eight bits kept, no parity marking (a 0xFF byte arrives once, not
// doubled), no XON/XOFF, no break turned into a signal, output passed
// untouched, and a read returning as soon as one byte is there. Speed,
// parity and character size are left as they are.
termios RawSettings(const termios& found);

// Remembers a terminal's settings and puts them back exactly, once, at
// Restore or at destruction. Nothing here throws. A terminal that has hung
// up (a lost carrier) refuses settings on every descriptor that was open at
// the time, but the device keeps its settings for the next program that
// opens it; so when putting them back fails, the device is opened again by
// name and they are put back through that descriptor.
class SavedTerminal {
 public:
  SavedTerminal() = default;
  ~SavedTerminal() { Restore(); }
  SavedTerminal(const SavedTerminal&) = delete;
  SavedTerminal& operator=(const SavedTerminal&) = delete;

  // Remembers fd's current settings, and devicePath as the name to open the
  // terminal by should fd refuse them back (empty: the terminal's own name,
  // as ttyname reports it now). False (and nothing remembered) when fd is
  // not a terminal.
  bool Save(FdView fd, std::string devicePath = {});
  // Applies settings to the remembered terminal (TCSANOW); false on failure.
  bool Apply(const termios& settings);
  // Puts the remembered settings back and forgets the terminal.
  void Restore();

  const termios& found() const { return found_; }

 private:
  FdView fd_;
  std::string devicePath_;
  termios found_{};
};

}  // namespace wallnote
