#include "testing/scripted_key_wait.h"

#include "platform/failures.h"

namespace wallnote {

ScriptedKeyWait& ScriptedKeyWait::Caller(std::string bytes) {
  script_.push_back(Burst{false, std::move(bytes)});
  return *this;
}

ScriptedKeyWait& ScriptedKeyWait::Local(std::string key) {
  script_.push_back(Burst{true, std::move(key)});
  return *this;
}

ScriptedKeyWait& ScriptedKeyWait::Type(std::string_view text) {
  for (char c : text) Caller(std::string(1, c));
  return *this;
}

void ScriptedKeyWait::WaitForInput() {
  ++waits_;
  if (script_.empty()) throw HangUp();
  Burst burst = std::move(script_.front());
  script_.pop_front();
  if (burst.local) {
    console_.Press(std::move(burst.bytes));
  } else {
    link_.Arrive(burst.bytes);
  }
}

}  // namespace wallnote
