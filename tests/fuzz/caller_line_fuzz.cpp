// The caller's bytes in any order and any split, through the line's decoding
// (telnet, UTF-8, both or neither) and the terminal's key decoder: the split
// never changes the keys or the telnet answers, every key is one byte or
// one key without a character, no answer is given twice, and a pause with
// the line quiet leaves no sequence or character under way.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devices/line_charset.h"
#include "devices/line_codec.h"
#include "devices/telnet_codec.h"
#include "fuzz_folder.h"
#include "terminal/caller_key_decoder.h"

namespace {

struct Result {
  std::vector<std::string> keys;
  std::string answers;
};

void TakeKeys(wallnote::CallerKeyDecoder& decoder, Result& result) {
  while (std::optional<std::string> key = decoder.Next()) {
    if (key->size() != 1 && *key != wallnote::kKeyWithoutCharacter) {
      wallnote::fuzz::Fail("a key that is neither a byte nor a key without a character");
    }
    result.keys.push_back(std::move(*key));
  }
}

// Decodes bytes in pieces whose lengths the seed picks (everything at once
// for seed 0), then reports a pause. The line's codec comes first, then the
// caller's charset, as on the real line.
Result Decode(bool telnet, bool utf8, const std::string& bytes, std::size_t seed) {
  std::unique_ptr<wallnote::LineCodec> codec;
  if (telnet) {
    codec = std::make_unique<wallnote::TelnetCodec>();
  } else {
    codec = std::make_unique<wallnote::RawCodec>();
  }
  wallnote::LineCharset charset(utf8);
  wallnote::CallerKeyDecoder keys;
  Result result;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t length = seed == 0 ? bytes.size() : 1 + seed % 7;
    seed = seed == 0 ? 0 : seed / 7 + length * 2654435761u;
    std::string framed;
    codec->Decode(std::string_view(bytes).substr(at, length), framed, result.answers);
    std::string data;
    charset.Decode(framed, data);
    at += length;
    keys.Feed(data);
    TakeKeys(keys, result);
  }
  // As the terminal does after a pause: the character cut short first, then
  // the sequence it ends or that is left under way.
  std::string cutShort;
  charset.Pause(cutShort);
  keys.Feed(cutShort);
  keys.Pause();
  if (keys.Pending() || charset.CharacterPending()) {
    wallnote::fuzz::Fail("a sequence or a character under way after a pause");
  }
  TakeKeys(keys, result);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::uint8_t kind = input.ConsumeIntegral<std::uint8_t>();
  const bool telnet = (kind & 1) != 0;
  const bool utf8 = (kind & 2) != 0;
  const std::size_t seed = input.ConsumeIntegral<std::uint32_t>() | 1u;
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  const Result whole = Decode(telnet, utf8, bytes, 0);
  const Result pieces = Decode(telnet, utf8, bytes, seed);
  if (pieces.keys != whole.keys)
    wallnote::fuzz::Fail("the keys depend on how the bytes were split");
  if (pieces.answers != whole.answers) {
    wallnote::fuzz::Fail("the telnet answers depend on how the bytes were split");
  }
  if (whole.answers.size() % 3 != 0)
    wallnote::fuzz::Fail("a telnet answer that is not three bytes");
  std::set<std::string> answers;
  for (std::size_t i = 0; i < whole.answers.size(); i += 3) {
    if (!answers.insert(whole.answers.substr(i, 3)).second) {
      wallnote::fuzz::Fail("the same telnet answer twice");
    }
  }
  if (!telnet && !whole.answers.empty()) wallnote::fuzz::Fail("answers on a plain line");
  return 0;
}
