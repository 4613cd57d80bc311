// wallnote.cfg with any bytes: it gives a configuration or a fatal error.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "platform/failures.h"
#include "visit/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wallnote;
  fuzz::EnterScratchFolder();
  fuzz::PutFile("wallnote.cfg", {reinterpret_cast<const char*>(data), size});
  try {
    Configuration config = ReadConfiguration();
    if (config.maxLines < 0) fuzz::Fail("a negative line count");
    if (config.newMessageFile.find('\n') != std::string::npos) fuzz::Fail("a line feed in a name");
  } catch (const FatalError&) {
    // Fewer than four lines.
  }
  return 0;
}
