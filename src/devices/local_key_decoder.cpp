#include "devices/local_key_decoder.h"

#include <cstddef>

#include "platform/cp437.h"

namespace wallnote {
namespace {

constexpr unsigned char kEscape = 0x1B;
// No key sends a longer sequence; anything longer is noise and is dropped
// rather than held forever.
constexpr std::size_t kLongestSequence = 16;

std::string ScanKey(int code) { return std::string{'\0', static_cast<char>(code)}; }

bool IsParameter(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// Keys whose sequence ends in a letter: ESC [ A, ESC O A, ESC [ 1 ; 5 A.
std::optional<int> LetterKey(unsigned char final) {
  switch (final) {
    case 'A':
      return LocalKeyDecoder::kUp;
    case 'B':
      return LocalKeyDecoder::kDown;
    case 'C':
      return LocalKeyDecoder::kRight;
    case 'D':
      return LocalKeyDecoder::kLeft;
    case 'H':
      return LocalKeyDecoder::kHome;
    case 'F':
      return LocalKeyDecoder::kEnd;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return LocalKeyDecoder::kF1 + (final - 'P');
    default:
      return std::nullopt;
  }
}

// The first number of a sequence's parameters ("15" of "15;2"), or nothing
// when they do not start with one.
std::optional<int> FirstNumber(std::string_view parameters) {
  int n = 0;
  std::size_t i = 0;
  for (; i < parameters.size() && parameters[i] >= '0' && parameters[i] <= '9'; ++i) {
    // No key number has more than two digits; the cap only keeps noise from
    // overflowing.
    if (n < 1000) n = n * 10 + (parameters[i] - '0');
  }
  if (i == 0 || (i < parameters.size() && parameters[i] != ';')) return std::nullopt;
  return n;
}

// Keys of the form ESC [ letter. A modifier comes as ESC [ 1 ; m letter; any
// other parameters make it a report from the terminal (ESC [ 12 ; 40 R is a
// cursor position, not F3).
std::optional<int> CsiLetterKey(std::string_view parameters, unsigned char final) {
  if (!parameters.empty() && FirstNumber(parameters) != 1) return std::nullopt;
  return LetterKey(final);
}

// Keys of the VT form ESC [ n ~ (a modifier may follow n after a ';').
std::optional<int> TildeKey(std::string_view parameters) {
  const std::optional<int> number = FirstNumber(parameters);
  if (!number) return std::nullopt;
  const int n = *number;
  switch (n) {
    case 1:
    case 7:
      return LocalKeyDecoder::kHome;
    case 2:
      return LocalKeyDecoder::kInsert;
    case 3:
      return LocalKeyDecoder::kDelete;
    case 4:
    case 8:
      return LocalKeyDecoder::kEnd;
    case 5:
      return LocalKeyDecoder::kPageUp;
    case 6:
      return LocalKeyDecoder::kPageDown;
    case 23:
      return LocalKeyDecoder::kF11;
    case 24:
      return LocalKeyDecoder::kF12;
    default:
      break;
  }
  // The F-key numbers skip 16 and 22, a relic of the VT220 keyboard.
  if (n >= 11 && n <= 15) return LocalKeyDecoder::kF1 + (n - 11);
  if (n >= 17 && n <= 21) return LocalKeyDecoder::kF1 + 5 + (n - 17);
  return std::nullopt;
}

}  // namespace

void LocalKeyDecoder::Feed(std::string_view bytes) {
  for (char ch : bytes) Take(static_cast<unsigned char>(ch));
}

void LocalKeyDecoder::Pause() {
  if (held_.size() == 1 && static_cast<unsigned char>(held_[0]) == kEscape) {
    keys_.push_back(held_);
  }
  Drop();
}

std::optional<std::string> LocalKeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void LocalKeyDecoder::Take(unsigned char byte) {
  if (!held_.empty()) {
    if (static_cast<unsigned char>(held_[0]) == kEscape) {
      TakeInEscape(byte);
    } else {
      TakeInUtf8(byte);
    }
    return;
  }
  if (byte == kEscape || Utf8SequenceLength(byte) != 0) {
    held_ += static_cast<char>(byte);
  } else if (byte < 0x80) {
    keys_.emplace_back(1, static_cast<char>(byte));
  }
  // Any other byte cannot start a UTF-8 character and is dropped.
}

void LocalKeyDecoder::TakeInEscape(unsigned char byte) {
  if (held_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      held_ += static_cast<char>(byte);
      return;
    }
    // ESC and then anything else is the Escape key followed by that byte,
    // as when ESC is pressed and another key right after it.
    keys_.push_back(held_);
    held_.clear();
    Take(byte);
    return;
  }
  const std::string_view body = std::string_view(held_).substr(2);
  const bool csi = held_[1] == '[';
  // The Linux console sends F1 to F5 as ESC [ [ A to ESC [ [ E.
  if (csi && body == "[") {
    Finish(byte >= 'A' && byte <= 'E' ? std::optional<int>(kF1 + (byte - 'A')) : std::nullopt);
    return;
  }
  if (csi && body.empty() && byte == '[') {
    held_ += static_cast<char>(byte);
    return;
  }
  if (IsParameter(byte)) {
    // An overlong sequence is still read to its end, so none of its bytes
    // turn into keys, but it is not kept.
    if (held_.size() < kLongestSequence) {
      held_ += static_cast<char>(byte);
    } else {
      overlong_ = true;
    }
    return;
  }
  if (IsFinal(byte)) {
    if (!csi) {
      Finish(LetterKey(byte));
    } else {
      Finish(byte == '~' ? TildeKey(body) : CsiLetterKey(body, byte));
    }
    return;
  }
  // A control byte or a non-ASCII byte cannot be part of a sequence: the
  // broken sequence is dropped and the byte decoded on its own.
  Drop();
  Take(byte);
}

void LocalKeyDecoder::TakeInUtf8(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {
    // The character was cut short; the new byte starts afresh.
    held_.clear();
    Take(byte);
    return;
  }
  held_ += static_cast<char>(byte);
  if (held_.size() < Utf8SequenceLength(static_cast<unsigned char>(held_[0]))) return;
  std::optional<char32_t> character = DecodeUtf8(held_);
  held_.clear();
  if (!character) return;
  if (std::optional<unsigned char> pcByte = UnicodeToCp437(*character)) {
    keys_.emplace_back(1, static_cast<char>(*pcByte));
  }
}

void LocalKeyDecoder::Finish(std::optional<int> scanCode) {
  if (scanCode && !overlong_) keys_.push_back(ScanKey(*scanCode));
  Drop();
}

void LocalKeyDecoder::Drop() {
  held_.clear();
  overlong_ = false;
}

}  // namespace wallnote
