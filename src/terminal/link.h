#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/output_waits.h"

namespace wallnote {

// What the caller's line knows of the caller's terminal type: the name a
// telnet client sends when asked, or the one an RLogin client hands in.
struct TerminalTypeAnswer {
  // The name was asked for and has neither come nor been refused yet.
  bool awaited = false;
  // Empty when none is known.
  std::string type;
};

// The caller's line: the serial driver's six operations, plus what a
// buffered, poll-driven implementation needs (writing out what SendString has
// collected, the descriptor to wait on, and reading once the wait has found
// the line ready). A lost caller makes any operation throw HangUp.
class Link {
 public:
  virtual ~Link() = default;

  // Opens the line. Port 0 is local: nothing is opened and nothing is ever sent.
  // Baud 0 leaves speed and line format as found; dataBits other than 7 or 8 and
  // parity other than 0 to 2 leave that setting as found.
  virtual void OpenPort(int port, int irq, int dataBits, int parity, std::int32_t baud,
                        int flow) = 0;
  // Queues every byte of text for the caller; it goes out at the next
  // FlushOutput or when the queue is full.
  virtual void SendString(std::string_view text) = 0;
  // Discards every received byte not yet read, and returns them (decoded as
  // the line speaks), so that the terminal's key decoder sees where they
  // leave a sequence under way.
  virtual std::string FlushInput() = 0;
  // True when at least one received byte can be read without waiting.
  virtual bool DataWaiting() = 0;
  // Removes and returns the oldest received byte; call only once DataWaiting,
  // ReadArrived or HasReadAhead has said that one is there.
  virtual unsigned char ReadChar() = 0;
  // Puts back every line setting OpenPort changed; DTR stays as it is.
  virtual void ClosePort() = 0;

  // Writes out everything SendString has queued.
  virtual void FlushOutput() = 0;
  // The descriptor that becomes readable when the caller sends, or -1.
  virtual int InputFd() const = 0;
  // True when bytes read from the line earlier are held for ReadChar. Asks
  // the system nothing.
  virtual bool HasReadAhead() const = 0;
  // For when a wait has just reported InputFd ready: reads what has arrived,
  // without asking first whether anything has, and returns true when
  // ReadChar has a byte to give (at once when bytes are already held).
  virtual bool ReadArrived() = 0;
  // True while the line holds the first bytes of a character whose rest has
  // not arrived (a UTF-8 caller's lead byte). A line that decodes nothing
  // never does.
  virtual bool CharacterPending() const { return false; }
  // Nothing more arrived within a pause: the character under way becomes one
  // byte for ReadChar that no prompt takes.
  virtual void EndPendingCharacter() {}
  // The caller's terminal type as far as the line knows it; a line that
  // has no way to learn it answers none.
  virtual TerminalTypeAnswer TerminalType() const { return {}; }
  // From now on the caller's terminal speaks UTF-8 (or code page 437): how
  // the door's bytes go out and the caller's come in. A line that only
  // carries bytes as they are ignores it.
  virtual void SpeakUtf8(bool) {}
  // From now on every wait for the line to take output is bounded by waits
  // (nullptr: no bound). A line whose writes never wait has nothing to bound.
  virtual void BoundOutputWaits(OutputWaits* /*waits*/) {}
};

}  // namespace wallnote
