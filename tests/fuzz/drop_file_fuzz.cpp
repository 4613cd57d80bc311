// The drop file as the BBS wrote it, any bytes at all: reading it either
// fills the Caller record or is a fatal error the door reports, never a crash.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "platform/failures.h"
#include "visit/drop_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wallnote;
  fuzz::EnterScratchFolder();
  fuzz::PutFile("DORINFO1.DEF", {reinterpret_cast<const char*>(data), size});
  try {
    Caller caller = ReadDropFile("DORINFO1.DEF");
    // Line ends never reach the record: every name is shown on one line.
    for (const std::string* text : {&caller.callerName, &caller.bbsName}) {
      if (text->find('\n') != std::string::npos) fuzz::Fail("a line feed in a name");
    }
  } catch (const FatalError&) {
    // A short file or a number too large for its field.
  }
  return 0;
}
