#pragma once

// The tables of the key decoders' tests (the local keyboard's and the
// caller's): each case is a script of reads and the keys that come out.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace wallnote {

// In a script, kPauseStep stands for a pause long enough to end a sequence,
// without a byte; kDropStep for the type-ahead being dropped and kTakeStep
// for the door taking one key (a prompt that refuses it with the bell and
// drops type-ahead next), both only for a decoder that can drop keys; any
// other step is bytes as they arrived in one read.
inline const std::string kPauseStep = "<pause>";
inline const std::string kDropStep = "<drop>";
inline const std::string kTakeStep = "<take>";

struct KeyCase {
  const char* name;
  std::vector<std::string> script;
  std::vector<std::string> keys;
};

// The keys a fresh Decoder gives for the script. Keys come out after every
// step, unless the next step drops or takes them.
template <typename Decoder>
std::vector<std::string> DecodeScript(const std::vector<std::string>& script) {
  Decoder decoder;
  std::vector<std::string> keys;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const std::string& step = script[i];
    if (step == kPauseStep) {
      decoder.Pause();
    } else if (step == kDropStep || step == kTakeStep) {
      if constexpr (requires { decoder.DropKeys(); }) {
        if (step == kDropStep) {
          decoder.DropKeys();
        } else if (std::optional<std::string> key = decoder.Next()) {
          keys.push_back(*key);
        }
      } else {
        ADD_FAILURE() << step << " in the script of a decoder that drops no keys";
      }
    } else {
      decoder.Feed(step);
    }
    const bool heldBack =
        i + 1 < script.size() && (script[i + 1] == kDropStep || script[i + 1] == kTakeStep);
    if (heldBack) continue;
    while (std::optional<std::string> key = decoder.Next()) keys.push_back(*key);
  }
  return keys;
}

template <typename Decoder>
void ExpectKeys(const std::vector<KeyCase>& cases) {
  for (const KeyCase& c : cases) EXPECT_EQ(DecodeScript<Decoder>(c.script), c.keys) << c.name;
}

}  // namespace wallnote
