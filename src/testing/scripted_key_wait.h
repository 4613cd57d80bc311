#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "terminal/key_wait.h"
#include "testing/fakes.h"
#include "testing/memory_console.h"
#include "testing/memory_link.h"

namespace wallnote {

// A key wait that never blocks: each wait delivers the next scripted burst,
// from the caller or the local keyboard, and reports where it went. When the
// script is used up the caller has gone (HangUp), so a scripted visit always
// ends. Every wait also checks that the board lock (wallnote.lck in the
// current folder) is free: a key is never awaited while it is held.
class ScriptedKeyWait final : public KeyWait {
 public:
  ScriptedKeyWait(MemoryConsole& console, MemoryLink& link) : console_(console), link_(link) {}

  // Bytes the caller sends in one burst, delivered at the next wait.
  ScriptedKeyWait& Caller(std::string bytes);
  // One key at the local keyboard (a character, or 0 and a scan code).
  ScriptedKeyWait& Local(std::string key);
  // Each byte of text as its own burst from the caller, one per wait.
  ScriptedKeyWait& Type(std::string_view text);
  // Nothing arrives: a wait with a time limit ends with kTimeout. A wait
  // without one outlasts the silence and takes the next burst.
  ScriptedKeyWait& Silence();
  // Nothing arrives for ms milliseconds on the clock's steady count: each
  // wait with a time limit moves the clock on by that limit (or by what is
  // left of ms) and ends with kTimeout; a wait without one outlasts the rest.
  ScriptedKeyWait& Idle(FixedClock& clock, std::int64_t ms);

  // Runs step at the wait it comes to, before that wait's burst: what another
  // node does between two keys of this one.
  ScriptedKeyWait& Then(std::function<void()> step);
  // For a test that holds the board lock itself while keys are awaited.
  void AllowLockedWaits() { allowLockedWaits_ = true; }

  KeySource WaitForInput(int timeoutMs) override;
  int waits() const { return waits_; }
  bool empty() const { return script_.empty(); }

 private:
  struct Burst {
    KeySource source;
    std::string bytes;
    FixedClock* clock = nullptr;  // for an idle time
    std::int64_t ms = 0;
    std::function<void()> step{};
  };
  MemoryConsole& console_;
  MemoryLink& link_;
  std::deque<Burst> script_;
  int waits_ = 0;
  bool allowLockedWaits_ = false;
};

}  // namespace wallnote
