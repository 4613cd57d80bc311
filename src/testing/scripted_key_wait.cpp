/*
 * Plays a queue of scripted steps as the answers to a program's waits for keys. The builder
 * methods append steps and return the object so that they chain; each wait takes steps from the
 * front, puts the bytes into the console or link, and tells which of them to read.
 */
#include "testing/scripted_key_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/failures.h"
#include "visit/file_names.h"

namespace wallnote {

ScriptedKeyWait& ScriptedKeyWait::Caller(std::string bytes) {
  script_.push_back(Burst{KeySource::kLink, std::move(bytes)});
  return *this;
}

ScriptedKeyWait& ScriptedKeyWait::Local(std::string key) {
  script_.push_back(Burst{KeySource::kConsole, std::move(key)});
  return *this;
}

ScriptedKeyWait& ScriptedKeyWait::Type(std::string_view text) {
  for (char c : text) Caller(std::string(1, c));
  return *this;
}

ScriptedKeyWait& ScriptedKeyWait::Silence() {
  script_.push_back(Burst{KeySource::kTimeout, {}});
  return *this;
}

ScriptedKeyWait& ScriptedKeyWait::Idle(FixedClock& clock, std::int64_t ms) {
  script_.push_back(Burst{KeySource::kTimeout, {}, &clock, ms});
  return *this;
}

ScriptedKeyWait& ScriptedKeyWait::Then(std::function<void()> step) {
  Burst burst{KeySource::kTimeout, {}};
  burst.step = std::move(step);
  script_.push_back(std::move(burst));
  return *this;
}

KeySource ScriptedKeyWait::WaitForInput(int timeoutMs) {
  ++waits_;
  if (!allowLockedWaits_) {
    // A second open file description conflicts with any holder's flock,
    // this process's own included.
    const int fd = ::open(kLockFile, O_RDONLY | O_CLOEXEC);
    // Without a lock file there is nothing to check. If the lock is free, this test takes it for a
    // moment, and closing fd gives it up again.
    if (fd >= 0) {
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ADD_FAILURE() << "a key is awaited while the board lock is held";
      }
      ::close(fd);
    }
  }
  for (;;) {
    if (script_.empty()) throw HangUp();
    Burst burst = std::move(script_.front());
    script_.pop_front();
    // A step from Then answers no wait by itself: it runs and the loop goes on to the next burst.
    if (burst.step) {
      burst.step();
      continue;
    }
    switch (burst.source) {
      case KeySource::kConsole:
        console_.Press(std::move(burst.bytes));
        return KeySource::kConsole;
      case KeySource::kLink:
        link_.Arrive(burst.bytes);
        return KeySource::kLink;
      case KeySource::kTimeout:
        if (burst.clock != nullptr) {
          // An idle time of 5000 ms met by waits of 2000 ms passes as 2000, 2000 and 1000, each
          // ending in kTimeout; what is left goes back to the front of the queue. A negative
          // timeout means no limit and uses up all of it at once.
          const std::int64_t passed =
              timeoutMs < 0 ? burst.ms : std::min<std::int64_t>(burst.ms, timeoutMs);
          burst.clock->Advance(passed);
          burst.ms -= passed;
          if (burst.ms > 0) script_.push_front(std::move(burst));
        }
        if (timeoutMs >= 0) return KeySource::kTimeout;
        break;
    }
  }
}

}  // namespace wallnote
