#pragma once

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace wallnote {

// How the caller reaches the door under test.
enum class CallerLine {
  kStdioPty,              // WALLNOTE_LINK=stdio, standard input and output a pseudo-terminal
  kSerialPty,             // WALLNOTE_LINK=<pty slave>, the pty standing in for a serial device
  kLocal,                 // no line: the keyboard is standard input (a pseudo-terminal)
  kInetdPty,              // as kStdioPty, with standard error on the caller's terminal too
  kSerialPtyClosedStdin,  // as kSerialPty, started with standard input closed
  kTcpSocket,             // WALLNOTE_LINK=stdio, standard input and output one end of a
                          // TCP connection on the loopback interface, as inetd hands it over
  kInheritedSocket,       // that connection left open as kInheritedSocketFd, standard input
                          // /dev/null and WALLNOTE_LINK unset, as a BBS passes DOOR32.SYS's
                          // socket handle
};

// The descriptor of the caller's connection in kInheritedSocket.
inline constexpr int kInheritedSocketFd = 5;

// Another Unix user and group for the door to run as (the test must be
// root): a node of a BBS that runs under a user of its own.
struct RunAs {
  uid_t uid;
  gid_t gid;
};

// The real door binary run in the current directory with a pseudo-terminal
// as its caller's line (or its keyboard in local mode). The test reads what
// the caller receives from the master side and types there.
class DoorProcess {
 public:
  // setUp, when given, adjusts the line's settings before the door starts.
  // With consolePty the local screen and keyboard are a second
  // pseudo-terminal, named by WALLNOTE_CONSOLE. program, when given, is run
  // in place of the door (a script that starts it). With runAs the door runs
  // as that user, with that group as its only one.
  DoorProcess(CallerLine line, std::vector<std::string> args,
              std::vector<std::pair<std::string, std::string>> env = {},
              const termios* setUp = nullptr, bool consolePty = false, std::string program = {},
              const RunAs* runAs = nullptr);
  ~DoorProcess();
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;

  // Reads what the caller receives until text has arrived (or a few seconds
  // pass, or the line closes) and returns everything received since the last
  // call, up to and including text.
  std::string ReadUntil(std::string_view text);
  // As ReadUntil, up to whichever of the texts arrives first.
  std::string ReadUntilAny(const std::vector<std::string_view>& texts);
  // Everything received from here until the door ends.
  std::string ReadToEnd();
  // Types bytes at the caller's end.
  void Send(std::string_view bytes);
  // Hangs up: closes the caller's end of the line.
  void HangUp();
  // Sends a signal to the door.
  void Signal(int signal);
  pid_t pid() const { return pid_; }
  // The caller's end of the line: the pty master, or the client's socket.
  int callerEnd() const { return master_; }
  // Waits for the door to end (killing it after a generous delay) and
  // returns its exit status, or -1 when it had to be killed.
  int Wait();
  // As Wait, but reads nothing from the line while waiting (a caller who has
  // stopped reading), and kills the door only after limitMs.
  int WaitUnread(int limitMs);

  // The settings of the caller's terminal as the door has them now, and as
  // they were before the door started.
  termios LineSettings() const;
  const termios& initialSettings() const { return initial_; }
  // The pty slave's path (the serial device the door opened).
  const std::string& slavePath() const { return slavePath_; }
  // What the door wrote to its local screen or standard error.
  std::string ConsoleOutput() const;
  // With consolePty: the sysop's end of the console, and its settings now and
  // before the door started.
  int consoleMaster() const { return consoleMaster_; }
  termios ConsoleSettings() const;
  const termios& initialConsoleSettings() const { return initialConsole_; }

 private:
  bool ReadSome(int timeoutMs);
  // True once the door has ended; its status is then known.
  bool Exited();
  // Kills the door that would not end; returns -1.
  int Kill();

  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  std::string consolePath_;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string pending_;
  termios initial_{};
  int consoleMaster_ = -1;
  int consoleSlave_ = -1;
  termios initialConsole_{};
};

// Writes a drop file for a caller: name, port line, speed line, graphics mode
// and level; the BBS is "THE LAKESIDE BBS".
void WriteDropFile(const std::string& path, const std::string& first, const std::string& last,
                   const std::string& port, const std::string& speed, int graphics, int level);

}  // namespace wallnote
