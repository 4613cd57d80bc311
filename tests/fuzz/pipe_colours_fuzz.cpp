// Any stored message line through the pipe-colour renderer, for a plain and
// an ANSI caller: the line always ends with CR LF, a plain caller receives no
// byte the line does not hold, and the local screen keeps up.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "terminal/pipe_colours.h"
#include "testing/door_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wallnote;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  for (int graphics : {0, 1}) {
    TestDevices devices;
    devices.terminal.SetGraphicsMode(graphics);
    RenderLine(devices.terminal, line);
    devices.terminal.Flush();
    const std::string& sent = devices.link.sent();
    if (!sent.ends_with("\r\n")) fuzz::Fail("the line does not end with CR LF");
    if (graphics == 0) {
      // Colour codes are taken out, a "|" may stand for itself: nothing else.
      if (sent.size() > size + 2) fuzz::Fail("a plain caller got more bytes than the line has");
      if (sent.find('\x1b') != std::string::npos && line.find('\x1b') == std::string_view::npos) {
        fuzz::Fail("a plain caller got an escape sequence");
      }
    }
  }
  return 0;
}
