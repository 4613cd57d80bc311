#pragma once

namespace wallnote {

// Blocks until the local keyboard or the caller's line has input. Throws
// HangUp when neither source can ever deliver a key again, or when the BBS
// asks the door to stop.
class KeyWait {
 public:
  virtual ~KeyWait() = default;
  virtual void WaitForInput() = 0;
};

}  // namespace wallnote
