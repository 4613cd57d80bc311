#include "testing/scripted_key_wait.h"

#include "platform/failures.h"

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

KeySource ScriptedKeyWait::WaitForInput(int timeoutMs) {
  ++waits_;
  for (;;) {
    if (script_.empty()) throw HangUp();
    Burst burst = std::move(script_.front());
    script_.pop_front();
    switch (burst.source) {
      case KeySource::kConsole:
        console_.Press(std::move(burst.bytes));
        return KeySource::kConsole;
      case KeySource::kLink:
        link_.Arrive(burst.bytes);
        return KeySource::kLink;
      case KeySource::kTimeout:
        if (timeoutMs >= 0) return KeySource::kTimeout;
        break;
    }
  }
}

}  // namespace wallnote
