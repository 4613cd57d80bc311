#pragma once

namespace wallnote {

// Which input a wait found ready.
enum class KeySource { kTimeout, kConsole, kLink };

// Waits for the next key from the local keyboard or the caller's line.
class KeyWait {
 public:
  virtual ~KeyWait() = default;
  // Blocks until the local keyboard or the caller's line has input, or until
  // timeoutMs milliseconds have passed (timeoutMs < 0: no limit). Returns the
  // source that is ready, the local keyboard first when both are; kTimeout
  // when the time passed with nothing ready. Throws HangUp when neither
  // source can ever deliver a key again, or when the BBS asks the door to
  // stop.
  virtual KeySource WaitForInput(int timeoutMs) = 0;
};

}  // namespace wallnote
