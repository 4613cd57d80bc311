#include "devices/serial_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "devices/non_blocking_writer.h"
#include "devices/signals.h"
#include "platform/failures.h"

namespace wallnote {
namespace {

struct Speed {
  std::int32_t baud;
  speed_t code;
};

constexpr Speed kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

constexpr int kDrainStepMs = 10;

void Clear(tcflag_t& flags, tcflag_t bits) { flags &= ~bits; }

}  // namespace

std::vector<speed_t> SpeedsNearestFirst(std::int32_t baud) {
  std::vector<speed_t> codes;
  if (baud <= 0) return codes;
  std::vector<Speed> speeds(std::begin(kSpeeds), std::end(kSpeeds));
  const auto distance = [baud](const Speed& s) {
    return s.baud > baud ? std::int64_t{s.baud} - baud : std::int64_t{baud} - s.baud;
  };
  // On a tie the faster speed goes first: a line a little faster than the
  // caller's connection loses nothing under flow control.
  std::stable_sort(speeds.begin(), speeds.end(), [&](const Speed& a, const Speed& b) {
    if (distance(a) != distance(b)) return distance(a) < distance(b);
    return a.baud > b.baud;
  });
  for (const Speed& s : speeds) codes.push_back(s.code);
  return codes;
}

termios SerialSettings(const termios& found, int dataBits, int parity, std::optional<speed_t> speed,
                       int flow) {
  termios s = RawSettings(found);
  Clear(s.c_iflag, IGNBRK);
  s.c_cflag |= CREAD;

  const tcflag_t softwareFlow = IXON | IXOFF;
  switch (flow) {
    case 0:
      Clear(s.c_iflag, softwareFlow);
      Clear(s.c_cflag, CRTSCTS);
      break;
    case 1:
      s.c_iflag |= softwareFlow;
      Clear(s.c_cflag, CRTSCTS);
      break;
    case 2:
      Clear(s.c_iflag, softwareFlow);
      s.c_cflag |= CRTSCTS;
      break;
    case 3:
      s.c_iflag |= softwareFlow;
      s.c_cflag |= CRTSCTS;
      break;
    default:
      // RawSettings turned XON/XOFF off; an unknown request keeps what was there.
      s.c_iflag = (s.c_iflag & ~softwareFlow) | (found.c_iflag & softwareFlow);
      break;
  }

  if (!speed) return s;
  cfsetispeed(&s, *speed);
  cfsetospeed(&s, *speed);
  Clear(s.c_cflag, CSTOPB);
  if (dataBits == 7 || dataBits == 8) {
    s.c_cflag = (s.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | (dataBits == 7 ? CS7 : CS8);
  }
  if (parity >= 0 && parity <= 2) {
    Clear(s.c_cflag, PARENB | PARODD | CMSPAR);
    if (parity == 1) s.c_cflag |= PARENB | PARODD;
    if (parity == 2) s.c_cflag |= PARENB;
  }
  return s;
}

bool CarrierAbsent(tcflag_t controlFlags, std::optional<int> modemLines) {
  return (controlFlags & CLOCAL) == 0 && modemLines && (*modemLines & TIOCM_CD) == 0;
}

void SerialLink::OpenPort(int port, int, int dataBits, int parity, std::int32_t baud, int flow) {
  if (port == 0 || fd_.valid()) return;
  fd_.Reset(open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd_.valid()) ThrowErrno(ErrorLocation::kSerialOpen);
  if (!saved_.Save(fd_.view(), devicePath_)) {
    fd_.Reset();
    ThrowErrno(ErrorLocation::kSerialOpen);
  }
  ApplySettings(dataBits, parity, baud, flow);
  // A pseudo-terminal or a line without modem control refuses this; the
  // line works all the same.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd_.get(), TIOCMBIS, &lines);
  stream().Attach(fd_.view(), fd_.view());
  Speak(TelnetOrRaw(settings().telnet.value_or(false)));

  // A caller who hung up before the door started leaves a line that reads
  // nothing and never hangs up again; without a carrier to watch (CLOCAL)
  // or modem lines to ask (a pseudo-terminal) the line is taken as it is.
  termios now{};
  std::optional<int> modemLines;
  if (int found = 0; ioctl(fd_.get(), TIOCMGET, &found) == 0) modemLines = found;
  if (tcgetattr(fd_.get(), &now) == 0 && CarrierAbsent(now.c_cflag, modemLines)) {
    stream().MarkGone();
    throw HangUp();
  }
}

void SerialLink::ApplySettings(int dataBits, int parity, std::int32_t baud, int flow) {
  const termios found = saved_.found();
  const std::vector<speed_t> speeds = SpeedsNearestFirst(baud);
  bool applied = false;
  if (speeds.empty()) {
    applied = saved_.Apply(SerialSettings(found, dataBits, parity, std::nullopt, flow));
  } else {
    bool accepted = false;
    for (speed_t speed : speeds) {
      if (!saved_.Apply(SerialSettings(found, dataBits, parity, speed, flow))) continue;
      accepted = true;
      // A driver may keep another speed than the one asked for and still
      // report success; the speed read back says whether it runs at it.
      termios now{};
      if (tcgetattr(fd_.get(), &now) == 0 && cfgetospeed(&now) == speed) {
        applied = true;
        break;
      }
    }
    // No speed read back as set: the nearest is asked for and the driver's
    // own choice stands.
    if (!applied && accepted) {
      applied = saved_.Apply(SerialSettings(found, dataBits, parity, speeds.front(), flow));
    }
  }
  if (applied) return;
  const int err = errno;
  saved_.Restore();
  fd_.Reset();
  errno = err;
  ThrowErrno(ErrorLocation::kSerialOpen);
}

void SerialLink::ClosePort() {
  if (!fd_.valid()) return;
  if (!stream().gone()) {
    stream().FlushBestEffort();
    if (!StopRequested()) WaitForOutputToDrain();
  }
  stream().Detach();
  saved_.Restore();
  fd_.Reset();
}

void SerialLink::WaitForOutputToDrain() const {
  // tcdrain() would wait without limit for a line that never drains, so the
  // driver's queue is watched instead and given up on when it stops moving.
  int lastPending = INT_MAX;
  int stalledMs = 0;
  for (;;) {
    int pending = 0;
    if (ioctl(fd_.get(), TIOCOUTQ, &pending) != 0) pending = 0;
    int lineStatus = 0;
    if (ioctl(fd_.get(), TIOCSERGETLSR, &lineStatus) == 0 && (lineStatus & TIOCSER_TEMT) == 0) {
      ++pending;
    }
    if (pending <= 0) return;
    if (pending < lastPending) {
      lastPending = pending;
      stalledMs = 0;
    } else if ((stalledMs += kDrainStepMs) >= kStallMs) {
      return;
    }
    poll(nullptr, 0, kDrainStepMs);
    if (StopRequested()) return;
  }
}

}  // namespace wallnote
