#pragma once

namespace wallnote {

// What a wait for the caller's line to take output may do now.
struct RoomWait {
  enum class Outcome {
    kWait,     // block for room for at most timeoutMs
    kStalled,  // the line has taken nothing for too long: the caller has gone
    kTimeUp,   // the caller's time left has run out
    kGiveUp,   // last words: drop what the line has not taken, quietly
  };
  Outcome outcome = Outcome::kWait;
  int timeoutMs = -1;  // with kWait: -1 blocks for ever
};

// The bound on the waits of the caller's line for room to write, kept by the
// terminal (which has the clock and the limits) and asked by the line before
// each wait.
class OutputWaits {
 public:
  virtual ~OutputWaits() = default;
  // A write of queued output begins (outside the last words), or the line
  // has just taken bytes: a stall counts from here.
  virtual void Moved() = 0;
  // What the next wait for room may do.
  virtual RoomWait Room() = 0;
  // True once the door is saying its last words: a write then never throws,
  // whatever happens on the line, and gives up on a line that takes nothing.
  virtual bool LastWords() const = 0;
};

}  // namespace wallnote
