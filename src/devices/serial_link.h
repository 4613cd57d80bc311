#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devices/stream_link.h"
#include "devices/terminal_mode.h"

namespace wallnote {

// The termios speeds, nearest to baud first (of two equally near, the faster
// first); empty for a baud of 0 or less, which leaves the speed as found.
std::vector<speed_t> SpeedsNearestFirst(std::int32_t baud);

// The settings the door runs a serial line with, starting from those found:
// raw bytes both ways (as RawSettings, plus breaks read as bytes and the
// receiver on), then flow control as flow asks (0 none, 1 XON/XOFF, 2 RTS/CTS,
// 3 both; other values leave it as found). With a speed, the line also gets
// that speed, one stop bit, dataBits 7 or 8 (others leave the size as found)
// and parity 0 none, 1 odd, 2 even (others leave parity as found). Without a
// speed, speed and format stay exactly as found.
termios SerialSettings(const termios& found, int dataBits, int parity, std::optional<speed_t> speed,
                       int flow);

// True when a line's state says its caller has gone: it watches the carrier
// (CLOCAL off) and its modem lines, when they could be read, show none.
bool CarrierAbsent(tcflag_t controlFlags, std::optional<int> modemLines);

// The caller on a serial device. OpenPort for port 0 opens nothing (the link
// then sends nothing and never has data); any other port opens the device,
// applies SerialSettings (at the nearest speed the device accepts) and raises
// DTR and RTS. Failing to open or set up the device is FatalError at
// kSerialOpen; a line that is set up but already without a carrier
// (CarrierAbsent) is a HangUp. ClosePort puts back exactly the settings found
// (after a carrier loss through a fresh descriptor of the device, as the old
// one refuses them) and leaves DTR as it is, so the BBS keeps the caller; it
// never throws and never waits long for a line that does not drain.
class SerialLink final : public StreamLink {
 public:
  // The line speaks telnet only when the settings ask for it.
  explicit SerialLink(std::string devicePath, LineSettings settings = {})
      : StreamLink(settings), devicePath_(std::move(devicePath)) {}
  ~SerialLink() override { ClosePort(); }

  void OpenPort(int port, int irq, int dataBits, int parity, std::int32_t baud, int flow) override;
  void ClosePort() override;

 private:
  void ApplySettings(int dataBits, int parity, std::int32_t baud, int flow);
  // Waits while the device still has output to send, giving up when it makes
  // no progress for a while (a line held by flow control, or a
  // pseudo-terminal nobody reads).
  void WaitForOutputToDrain() const;

  std::string devicePath_;
  UniqueFd fd_;
  SavedTerminal saved_;
};

}  // namespace wallnote
