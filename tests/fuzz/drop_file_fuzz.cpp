// A drop file as the BBS wrote it, any bytes at all, under each name the
// door knows (DOOR32.SYS, DOOR.SYS, DORINFO1.DEF) and under one it does not,
// where the first line says the format: reading it either fills the Caller
// record or is a fatal error the door reports, never a crash.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "platform/failures.h"
#include "visit/caller_fields.h"
#include "visit/drop_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wallnote;
  if (size == 0) return 0;
  // The first byte picks the name; the rest is the file.
  static const char* const kNames[] = {"DOOR32.SYS", "door.sys", "DORINFO1.DEF", "drop.txt"};
  const char* name = kNames[data[0] % 4];
  fuzz::EnterScratchFolder();
  fuzz::PutFile(name, {reinterpret_cast<const char*>(data) + 1, size - 1});
  try {
    Caller caller = ReadDropFile(name);
    // Line ends never reach the record: every name is shown on one line.
    for (const std::string* text : {&caller.callerName, &caller.bbsName}) {
      if (text->find('\n') != std::string::npos) fuzz::Fail("a line feed in a name");
      if (text->size() > 2 * kLongestDropFileLine + 1)
        fuzz::Fail("a name longer than two drop-file lines");
    }
    if (caller.graphicsMode != 0 && caller.graphicsMode != 1 &&
        caller.handOver != LineHandOver::kPort) {
      fuzz::Fail("a graphics mode other than plain or ANSI from DOOR32.SYS");
    }
  } catch (const FatalError&) {
    // A short file, an overlong line, a number too large for its field.
  }
  return 0;
}
