#include "terminal/caller_key_decoder.h"

namespace wallnote {
namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr std::size_t kReportParameterLimit = 16;
constexpr int kLargestColumn = 10000;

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
  if (byte == '\n') {
    Push("\r");
    return;
  }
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
        controlSequence_ = byte == '[';
        parameters_.clear();
        return;
      }
      // ESC and then anything else is the ESC key, then that byte.
      EndSequence(std::string(1, static_cast<char>(kEscape)), true);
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
      if (IsParameter(byte)) {
        // A report's parameters are short; anything longer is no report.
        if (parameters_.size() <= kReportParameterLimit) parameters_ += static_cast<char>(byte);
        return;
      }
      if (TookCursorReport(byte)) return;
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
      EndSequence(kKeyWithoutCharacter, true);
      Feed(byte);
      return;
    case State::kGround:
      return;
  }
}

bool CallerKeyDecoder::TookCursorReport(unsigned char final) {
  if (!reportAwaited_ || !controlSequence_ || final != 'R') return false;
  if (parameters_.size() > kReportParameterLimit) return false;
  const std::size_t semicolon = parameters_.find(';');
  if (semicolon == std::string::npos || semicolon == 0 || semicolon + 1 == parameters_.size()) {
    return false;
  }
  int column = 0;
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    const char c = parameters_[i];
    if (i == semicolon) continue;
    if (c < '0' || c > '9') return false;
    if (i > semicolon && column < kLargestColumn) column = column * 10 + (c - '0');
  }
  reportAwaited_ = false;
  reportedColumn_ = column;
  state_ = State::kGround;
  afterCr_ = false;
  // A report that fell into dropped type-ahead goes with it.
  droppingSequence_ = false;
  return true;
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
  DecodedKey decoded = std::move(keys_.front());
  keys_.pop_front();
  keepNext_ = decoded.cutOff;
  return std::move(decoded.key);
}

void CallerKeyDecoder::DropKeys() {
  // The byte that cut off the key just taken came within a pause of it, while
  // the door could not yet know that key was complete: it answers the prompt
  // that key leads to, not the one before.
  if (keepNext_ && !keys_.empty()) {
    keys_.erase(keys_.begin() + 1, keys_.end());
    droppingSequence_ = state_ != State::kGround;
  } else if (keepNext_) {
    // The byte started the sequence under way.
    droppingSequence_ = false;
  } else {
    keys_.clear();
    droppingSequence_ = state_ != State::kGround;
  }
  keepNext_ = false;
}

void CallerKeyDecoder::EndSequence(std::string key, bool cutOff) {
  state_ = State::kGround;
  afterCr_ = false;
  if (!droppingSequence_) Push(std::move(key), cutOff);
  droppingSequence_ = false;
}

void CallerKeyDecoder::Push(std::string key, bool cutOff) {
  keys_.push_back({std::move(key), cutOff});
}

}  // namespace wallnote
