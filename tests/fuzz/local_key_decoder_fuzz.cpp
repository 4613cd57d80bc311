// The local keyboard's bytes in any order and any split: every key is one
// byte or a 0 and a scan code, the split never changes the keys, and a pause
// leaves nothing held.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/local_key_decoder.h"
#include "fuzz_folder.h"

namespace {

std::vector<std::string> TakeKeys(wallnote::LocalKeyDecoder& decoder) {
  std::vector<std::string> keys;
  while (std::optional<std::string> key = decoder.Next()) {
    const bool wellFormed = key->size() == 1 || (key->size() == 2 && (*key)[0] == '\0');
    if (!wellFormed) wallnote::fuzz::Fail("a key that is neither a byte nor a scan code");
    keys.push_back(std::move(*key));
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using wallnote::LocalKeyDecoder;
  FuzzedDataProvider input(data, size);
  const std::size_t splitSeed = input.ConsumeIntegral<std::uint32_t>();
  const std::string bytes = input.ConsumeRemainingBytesAsString();

  LocalKeyDecoder whole;
  whole.Feed(bytes);
  whole.Pause();
  if (whole.Pending()) wallnote::fuzz::Fail("bytes held after a pause");
  const std::vector<std::string> expected = TakeKeys(whole);

  // The same bytes in pieces whose lengths the seed picks, one byte at least.
  LocalKeyDecoder pieces;
  std::vector<std::string> got;
  std::size_t at = 0;
  std::size_t seed = splitSeed;
  while (at < bytes.size()) {
    const std::size_t length = 1 + seed % 7;
    seed = seed / 7 + length * 2654435761u;
    pieces.Feed(std::string_view(bytes).substr(at, length));
    at += length;
    for (std::string& key : TakeKeys(pieces)) got.push_back(std::move(key));
  }
  pieces.Pause();
  for (std::string& key : TakeKeys(pieces)) got.push_back(std::move(key));
  if (got != expected) wallnote::fuzz::Fail("the keys depend on how the bytes were split");
  return 0;
}
