#include "terminal/caller_key_decoder.h"

namespace wallnote {
namespace {

constexpr unsigned char kEscape = 0x1B;

bool IsParameter(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

}  // namespace

void CallerKeyDecoder::Feed(std::string_view bytes) {
  for (char ch : bytes) Feed(static_cast<unsigned char>(ch));
}

void CallerKeyDecoder::Feed(unsigned char byte) {
  if (state_ != State::kGround) {
    TakeInSequence(byte);
    return;
  }
  const bool followsCr = afterCr_;
  afterCr_ = byte == '\r';
  if (followsCr && (byte == '\n' || byte == '\0')) return;
  if (byte == kEscape) {
    state_ = State::kEscape;
    return;
  }
  Push(std::string(1, static_cast<char>(byte)));
}

void CallerKeyDecoder::TakeInSequence(unsigned char byte) {
  switch (state_) {
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kIntroduced : State::kParameters;
        return;
      }
      // ESC and then anything else is the ESC key, then that byte.
      EndSequence(std::string(1, static_cast<char>(kEscape)));
      Feed(byte);
      return;
    case State::kIntroduced:
      if (byte == '[') {
        state_ = State::kLinuxFKey;
        return;
      }
      state_ = State::kParameters;
      TakeInSequence(byte);
      return;
    case State::kParameters:
      if (IsParameter(byte)) return;
      [[fallthrough]];
    case State::kIntermediates:
      if (IsIntermediate(byte)) {
        state_ = State::kIntermediates;
        return;
      }
      [[fallthrough]];
    case State::kLinuxFKey:
      if (IsFinal(byte)) {
        EndSequence(kKeyWithoutCharacter);
        return;
      }
      // A byte no sequence can hold ends this one and is read on its own.
      EndSequence(kKeyWithoutCharacter);
      Feed(byte);
      return;
    case State::kGround:
      return;
  }
}

void CallerKeyDecoder::Pause() {
  if (state_ == State::kEscape) {
    EndSequence(std::string(1, static_cast<char>(kEscape)));
  } else if (state_ != State::kGround) {
    EndSequence(kKeyWithoutCharacter);
  }
}

std::optional<std::string> CallerKeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void CallerKeyDecoder::DropKeys() {
  keys_.clear();
  droppingSequence_ = state_ != State::kGround;
}

void CallerKeyDecoder::EndSequence(std::string key) {
  state_ = State::kGround;
  afterCr_ = false;
  if (!droppingSequence_) Push(std::move(key));
  droppingSequence_ = false;
}

void CallerKeyDecoder::Push(std::string key) { keys_.push_back(std::move(key)); }

}  // namespace wallnote
