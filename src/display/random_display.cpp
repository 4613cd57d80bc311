/*
 * Opens the port, draws one slot, shows its message and flushes before the port is closed.
 */
#include "display/random_display.h"

#include <cmath>

#include "board/read_messages.h"
#include "platform/clock.h"
#include "platform/number_text.h"
#include "platform/random.h"
#include "terminal/link.h"
#include "terminal/terminal.h"
#include "visit/slots.h"

namespace wallnote {

int DisplayPort(std::string_view commandLine) {
  for (char digit = '0'; digit <= '8'; ++digit) {
    if (commandLine.find(digit) != std::string_view::npos) return digit - '0';
  }
  return 0;
}

void RunDisplayMode(Terminal& terminal, Link& link, Clock& clock, Random& random,
                    const std::string& commandLine) {
  const int port = DisplayPort(commandLine);
  terminal.SetGraphicsMode(HasWord(commandLine, "/A") ? 1 : 0);
  link.OpenPort(port, 0, 8, 0, 0, 3);

  random.Seed(static_cast<std::uint32_t>(SecondsSinceMidnight(clock.Now())));
  // Maps a draw from 0 up to 1 onto 1 to kSlotCount. A draw of exactly 1 would give kSlotCount +
  // 1, which the clamp below brings back.
  int slot = static_cast<int>(std::floor(random.Next() * kSlotCount + 1));
  if (slot < 1) slot = 1;
  if (slot > kSlotCount) slot = kSlotCount;
  ShowMessage(terminal, SlotId(slot));

  terminal.Flush();
  // Port 0 is opened above like the others but gets no ClosePort.
  if (port != 0) link.ClosePort();
}

}  // namespace wallnote
