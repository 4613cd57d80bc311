#include "door/program.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "devices/descriptor_kind.h"
#include "devices/poll_key_wait.h"
#include "devices/rlogin_link.h"
#include "devices/rlogin_opening.h"
#include "devices/rlogin_relay.h"
#include "devices/serial_link.h"
#include "devices/standard_fds.h"
#include "devices/stdio_link.h"
#include "devices/tcp_connection.h"
#include "devices/tty_console.h"
#include "display/random_display.h"
#include "door/command_line.h"
#include "door/door_mode.h"
#include "door/fatal_error_handler.h"
#include "door/rlogin_caller.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/failures.h"
#include "platform/hosts_file.h"
#include "platform/net_address.h"
#include "platform/random.h"
#include "platform/unique_fd.h"
#include "shell/shell_arguments.h"
#include "shell/shell_command.h"
#include "sysop/activity_log.h"
#include "terminal/local_link.h"
#include "terminal/terminal.h"
#include "visit/caller_fields.h"
#include "visit/caller_name.h"
#include "visit/drop_file.h"

namespace wallnote {
namespace {

// What the descriptors of a handle hand-over are; nothing is looked at for
// any other caller.
HandOverFacts FindHandOverFacts(const Caller& caller) {
  HandOverFacts facts;
  if (caller.handOver != LineHandOver::kSerialHandle &&
      caller.handOver != LineHandOver::kSocketHandle) {
    return facts;
  }
  facts.stdinIsTerminalOrSocket = ::isatty(STDIN_FILENO) == 1 || IsSocket(STDIN_FILENO);
  if (caller.handle >= 0) {
    facts.handleIsConnectedStreamSocket = IsConnectedStreamSocket(caller.handle);
    facts.handleIsTerminal = ::isatty(caller.handle) == 1;
  }
  return facts;
}

// The link for a choice; a visit that reads keys offers a telnet client
// character-at-a-time with the door's own echo.
std::unique_ptr<Link> MakeLink(const DeviceChoice& choice, bool readsKeys) {
  const LineSettings settings{choice.telnet, choice.utf8, readsKeys,
                              readsKeys && choice.detectCharset};
  switch (choice.link) {
    case DeviceChoice::LinkKind::kSerial:
      return std::make_unique<SerialLink>(choice.serialPath, settings);
    case DeviceChoice::LinkKind::kStdio:
      return std::make_unique<StdioLink>(STDIN_FILENO, STDOUT_FILENO, settings);
    case DeviceChoice::LinkKind::kRlogin:
      return std::make_unique<RloginLink>(STDIN_FILENO, STDOUT_FILENO, settings,
                                          choice.terminalType);
    case DeviceChoice::LinkKind::kHandle:
      return std::make_unique<StdioLink>(choice.handleFd, choice.handleFd, settings,
                                         choice.serialHandle);
    case DeviceChoice::LinkKind::kLocal:
      break;
  }
  return std::make_unique<LocalLink>();
}

// The console for a choice; device holds a console device opened for it
// until the run ends. A console device that cannot be opened leaves the
// local screen on standard error, and the failure for the handler to report.
std::unique_ptr<Console> MakeConsole(const DeviceChoice& choice, bool keyboard, UniqueFd& device,
                                     std::optional<FatalError>& failure) {
  switch (choice.console) {
    case DeviceChoice::ConsoleKind::kDevice:
      device.Reset(::open(choice.consolePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
      if (device.valid()) {
        return std::make_unique<TtyConsole>(keyboard ? device.view() : FdView(), device.view());
      }
      failure.emplace(ErrorCodeFromErrno(errno), ErrorLocation::kConsoleIo);
      return std::make_unique<TtyConsole>(-1, STDERR_FILENO);
    case DeviceChoice::ConsoleKind::kStderr:
      // inetd and some telnet servers hand the caller's socket or terminal
      // over as standard error too; the local screen must not reach the
      // caller that way.
      if (SameOpenFile(STDERR_FILENO, STDIN_FILENO) || SameOpenFile(STDERR_FILENO, STDOUT_FILENO)) {
        return std::make_unique<NoConsole>();
      }
      return std::make_unique<TtyConsole>(-1, STDERR_FILENO);
    case DeviceChoice::ConsoleKind::kNone:
      return std::make_unique<NoConsole>();
    case DeviceChoice::ConsoleKind::kStdio:
      break;
  }
  return std::make_unique<TtyConsole>(keyboard ? STDIN_FILENO : -1, STDOUT_FILENO);
}

// Runs body on the chosen devices and turns every way out into an exit status
// (body returns the status of its orderly end). This is where FatalError and
// HangUp are caught to end the run (LimitReached has its catcher where the
// visit ends, CommandFailure inside the shell commands; the colour question
// after "Save? Yes" catches a hang-up or a limit only to save the text, and
// rethrows it): the devices are still alive here, so the handler can speak
// to the caller, and their destructors restore the terminal and the line as
// the scope ends. A hang-up in a visit whose caller
// is known (visitor) is logged.
template <typename Body>
int RunGuarded(const DeviceChoice& choice, bool keyboard, const Caller* visitor, Body body) {
  UniqueFd consoleDevice;
  std::optional<FatalError> consoleFailure;
  std::unique_ptr<Console> console = MakeConsole(choice, keyboard, consoleDevice, consoleFailure);
  std::unique_ptr<Link> link = MakeLink(choice, keyboard);
  SystemClock clock;
  SystemRandom random;
  PollKeyWait wait(*console, *link);
  Terminal terminal(*link, *console, wait);
  // Even a run that waits for no key must not wait for ever for a caller
  // who stopped reading; a visit sets its own limits later.
  terminal.LimitWaits(clock, WaitLimits());
  try {
    if (consoleFailure) throw *consoleFailure;
    const int status = body(terminal, *link, clock, random);
    terminal.Flush();
    return status;
  } catch (const FatalError& error) {
    FatalErrorHandler(terminal, *link, error.code(), error.location());
    return kExitFatal;
  } catch (const HangUp&) {
    // The caller has gone: nothing more is sent. The sysop sees why the
    // visit ended, and the log says so, unless that would keep the door
    // longer than a BBS waits for it.
    terminal.ShowLocalLine("Caller hung up.");
    if (visitor != nullptr) TryWriteLog(clock, "**** HUNG UP: " + visitor->callerName);
    console->Flush();
    return kExitHangUp;
  } catch (const std::bad_alloc&) {
    FatalErrorHandler(terminal, *link, error_code::kOutOfMemory, ErrorLocation::kInternal);
    return kExitFatal;
  } catch (const std::exception&) {
    FatalErrorHandler(terminal, *link, error_code::kInternal, ErrorLocation::kInternal);
    return kExitFatal;
  }
}

// A sysop's command from the shell: no drop file, no caller, no console.
int RunShell(const std::vector<std::string>& arguments, const ProgramSettings& other) {
  SystemClock clock;
  ShellContext context{clock, {}, other.page.value_or(""), {}, {}};
  context.bbsName = other.bbsName.value_or("");
  auto text = [](const std::optional<std::string>& s) { return s ? s->c_str() : nullptr; };
  context.output.utf8 = LocaleIsUtf8(text(other.lcAll), text(other.lcCtype), text(other.lang));
  context.output.terminal = ::isatty(STDOUT_FILENO) == 1;
  winsize size{};
  if (context.output.terminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_col > 0) {
    context.output.width = size.ws_col;
  }
  int status = kExitFatal;
  try {
    status = RunShellCommand(arguments, context);
  } catch (const std::exception&) {
    context.err += "wallnote: internal error\n";
  }
  // A reader that has gone (a closed pipe) only ends the writing.
  WriteAll(STDOUT_FILENO, context.out);
  WriteAll(STDERR_FILENO, context.err);
  return status;
}

// Turns an RLogin caller away: byte 1 and one line for the client to show,
// and the reason on standard error for the journal or inetd's log, unless
// standard error is the connection itself (as inetd may hand it over).
int RefuseRlogin(const std::string& reason) {
  SendRloginRefusal(STDOUT_FILENO, "wallnote: " + reason);
  if (!SameOpenFile(STDERR_FILENO, STDIN_FILENO)) {
    WriteAll(STDERR_FILENO, "wallnote: refused: " + reason + "\n");
  }
  return kExitUsage;
}

// wallnote --rlogin [BOARD]: one connection of the door server, from the
// handshake to the end of the visit.
int RunRloginServer(const std::vector<std::string>& arguments, const DeviceSettings& settings,
                    const ProgramSettings& other) {
  if (arguments.size() > 2) return RefuseRlogin("usage: wallnote --rlogin [BOARD]");
  if (arguments.size() == 2 && ::chdir(arguments[1].c_str()) != 0) {
    return RefuseRlogin("the board folder cannot be entered");
  }
  const RloginOpening opening = ReadRloginOpening(STDIN_FILENO);
  if (opening.refusal) return RefuseRlogin(*opening.refusal);
  SystemClock clock;
  const auto admitted = AdmitRloginVisitor(opening.handshake, opening.peer, other.bbsName, clock);
  if (const auto* reason = std::get_if<std::string>(&admitted)) return RefuseRlogin(*reason);
  const RloginVisitor& visitor = std::get<RloginVisitor>(admitted);
  SendRloginAccept(STDOUT_FILENO);
  DeviceSettings rlogin = settings;
  if (visitor.charset == BbsCharset::kCp437) rlogin.charset = "cp437";
  if (visitor.charset == BbsCharset::kUtf8) rlogin.charset = "utf-8";
  if (visitor.charset == BbsCharset::kAuto) rlogin.charset = "auto";
  return RunVisit(visitor.caller, rlogin, other);
}

// A wrong command line of an option that starts a visit: one line on
// standard error, status 1.
int WrongCommandLine(const std::string& what) {
  WriteAll(STDERR_FILENO, "wallnote: " + what + "\n");
  return kExitUsage;
}

// HOST:PORT, an IPv6 address in brackets ("[::1]:513"); the port 1 to 65535.
std::optional<std::pair<std::string, std::uint16_t>> HostAndPort(const std::string& text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  std::string host = text.substr(0, colon);
  if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string port = text.substr(colon + 1);
  if (port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const long number = std::stol(port);
  if (number < 1 || number > 65535) return std::nullopt;
  return std::make_pair(host, static_cast<std::uint16_t>(number));
}

// wallnote --connect HOST:PORT DROPFILE: sends the BBS's caller to a door
// server and passes their bytes both ways until either side ends.
int RunConnect(const std::vector<std::string>& arguments, const DeviceSettings& settings,
               const ProgramSettings& other) {
  if (arguments.size() != 3)
    return WrongCommandLine("usage: wallnote --connect HOST:PORT DROPFILE");
  const auto target = HostAndPort(arguments[1]);
  if (!target) return WrongCommandLine("\"" + arguments[1] + "\" is not HOST:PORT");
  const std::string tag = other.connectTag.value_or("");
  if (!tag.empty() && !IsBbsTag(tag)) {
    return WrongCommandLine("WALLNOTE_CONNECT_TAG is a tag of 1 to 8 letters and digits");
  }
  const std::string secret = other.connectSecret.value_or("");
  if (secret.size() > kLongestHandshakeString) {
    return WrongCommandLine("WALLNOTE_CONNECT_SECRET is longer than 128 bytes");
  }
  std::optional<Caller> caller;
  const int status = RunGuarded(ChooseEarlyDevices(settings), false, nullptr,
                                [&](Terminal&, Link&, Clock&, Random&) {
                                  caller = ReadDropFile(arguments[2]);
                                  return kExitNormal;
                                });
  if (!caller) return status;
  const DeviceChoice devices = ChooseDevices(*caller, settings, FindHandOverFacts(*caller));
  return RunGuarded(devices, true, nullptr, [&](Terminal& t, Link& l, Clock&, Random&) {
    if (devices.unusableHandle) ThrowDropFileError();
    l.OpenPort(caller->comPort, 0, caller->dataBits, caller->parity, caller->baudRate, 3);
    const auto address = ResolveHost(target->first);
    UniqueFd server;
    if (address) server = ConnectTcp(*address, target->second);
    if (!server.valid()) {
      t.SendLine("Sorry, the door server cannot be reached.");
      return kExitFatal;
    }
    const std::string user = (tag.empty() ? "" : "[" + tag + "]") + caller->callerName;
    const std::string handshake = RloginClientHandshake(secret, user, caller->baudRate);
    if (::send(server.get(), handshake.data(), handshake.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(handshake.size())) {
      t.SendLine("Sorry, the door server cannot be reached.");
      return kExitFatal;
    }
    std::optional<std::chrono::milliseconds> limit;
    if (caller->timeLeftMinutes > 0) limit = std::chrono::minutes(caller->timeLeftMinutes);
    switch (RelayToServer(l, server.get(), limit)) {
      case RelayEnd::kServerClosed:
        return kExitNormal;
      case RelayEnd::kCallerGone:
        return kExitHangUp;
      case RelayEnd::kTimeUp:
        return kExitLimit;
    }
    return kExitNormal;
  });
}

// wallnote --direct: one caller who reached the door straight on a socket
// (wallnote-direct runs it for each connection), on standard input and
// output, with no drop file: nothing is written for the visit but the
// board's own files. Each caller's terminal is asked for its charset unless
// WALLNOTE_CHARSET says which.
int RunDirect(const std::vector<std::string>& arguments, const DeviceSettings& settings,
              const ProgramSettings& other) {
  if (arguments.size() != 1) return WrongCommandLine("usage: wallnote --direct");
  std::optional<Caller> caller;
  const int status = RunGuarded(ChooseEarlyDevices(settings), false, nullptr,
                                [&](Terminal&, Link&, Clock&, Random&) {
                                  caller = DirectCaller(other.direct);
                                  return kExitNormal;
                                });
  if (!caller) return status;
  DeviceSettings direct = settings;
  if (!direct.charset || direct.charset->empty()) direct.charset = "auto";
  ProgramSettings named = other;
  named.bbsName = DirectBbsName(other.bbsName, other.direct);
  return RunVisit(*caller, direct, named);
}

// What each option that starts a visit runs (the shell's option rows say
// which options those are).
struct VisitOption {
  const char* name;
  int (*run)(const std::vector<std::string>& arguments, const DeviceSettings& settings,
             const ProgramSettings& other);
};

constexpr VisitOption kVisitOptions[] = {
    {"--rlogin", RunRloginServer},
    {"--connect", RunConnect},
    {"--direct", RunDirect},
};

}  // namespace

int RunProgram(const std::vector<std::string>& arguments, const DeviceSettings& settings,
               const ProgramSettings& other) {
  if (StartsVisit(arguments)) {
    for (const VisitOption& option : kVisitOptions) {
      if (arguments[0] == option.name) return option.run(arguments, settings, other);
    }
  }
  if (IsShellCommand(arguments)) return RunShell(arguments, other);
  const std::string commandLine = CommandLine(arguments);
  switch (ChooseMode(arguments)) {
    case ProgramMode::kUsage: {
      UniqueFd device;
      std::optional<FatalError> unused;
      std::unique_ptr<Console> console =
          MakeConsole(ChooseEarlyDevices(settings), false, device, unused);
      for (std::string_view line : UsageLines()) {
        console->Write(line);
        console->NewLine();
      }
      console->Flush();
      return kExitUsage;
    }
    case ProgramMode::kDisplay:
      return RunGuarded(ChooseDevices(DisplayPort(commandLine), settings), false, nullptr,
                        [&](Terminal& t, Link& l, Clock& c, Random& r) {
                          RunDisplayMode(t, l, c, r, commandLine);
                          return kExitNormal;
                        });
    case ProgramMode::kDoor:
      break;
  }

  // The port is in the drop file, so the drop file is read before the line
  // and the console are chosen; a failure here reaches the local screen only.
  std::optional<Caller> caller;
  int status = RunGuarded(ChooseEarlyDevices(settings), false, nullptr,
                          [&](Terminal&, Link&, Clock&, Random&) {
                            caller = ReadDropFile(commandLine);
                            return kExitNormal;
                          });
  if (!caller) return status;
  return RunVisit(*caller, settings, other);
}

int RunVisit(Caller caller, const DeviceSettings& settings, const ProgramSettings& other) {
  // Whatever a BBS wrote as the name, it is shown to other callers, logged
  // and stored: nothing in it may drive a terminal.
  caller.callerName = CleanCallerName(caller.callerName);
  if (const std::optional<double> graphics = GraphicsSetting(settings)) {
    caller.graphicsMode = *graphics;
  }
  if (std::optional<std::string> name = BbsNameSetting(other.bbsName)) {
    caller.bbsName = std::move(*name);
  }
  const std::string pagePath = other.page.value_or("");
  const DeviceChoice devices = ChooseDevices(caller, settings, FindHandOverFacts(caller));
  // A caller on a TCP socket is known by the address too, for the sysop's
  // bans.
  if (devices.link == DeviceChoice::LinkKind::kStdio && !caller.peerAddress) {
    caller.peerAddress = TcpPeer(STDIN_FILENO);
  }
  return RunGuarded(devices, true, &caller, [&](Terminal& t, Link& l, Clock& c, Random& r) {
    if (devices.unusableHandle) ThrowDropFileError();
    const VisitEnd end = RunDoorMode(t, l, c, r, caller, pagePath, devices.detectCharset);
    return end == VisitEnd::kLimitReached ? kExitLimit : kExitNormal;
  });
}

}  // namespace wallnote
