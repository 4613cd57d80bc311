// 200 RLogin callers connected at once to one door server (socat, one door
// per connection, as its "fork" option runs them), on a fresh board that
// keeps more versions per slot than the savers give it. Every caller reaches
// the menu; then half of them save a message of their own. Prints the time
// from connecting to the title screen (median and worst), the proportional
// memory (PSS) of all 200 doors together while they sit at the menu, and
// checks that every saver's text is among its slot's kept versions.
// Measured, never asserted: run build/wallnote_door_server_benchmark (socat
// must be installed).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "board_visits.h"
#include "process_memory.h"
#include "rlogin_call.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCallers = 200;
constexpr std::string_view kTitleEnd = "Press any key to continue...";

// The processes whose parent is parent: the doors socat started.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    pid_t ppid = 0;
    std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid);
    if (ppid == parent) children.push_back(std::stoi(name));
  }
  return children;
}

// socat listening on a free loopback port; returns its pid and the port.
pid_t StartSocat(int& port) {
  {
    const RloginServer probe;  // a port that is free a moment from now
    port = probe.port();
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    const std::string listen =
        "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork,backlog=512";
    const std::string exec = std::string("EXEC:") + WALLNOTE_BINARY + " --rlogin .,nofork";
    ::execlp("socat", "socat", listen.c_str(), exec.c_str(), nullptr);
    ::_exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return pid;
}

int Run() {
  ScopedTempDir dir;
  WriteBoardSetup();
  WriteWholeBoard();
  WriteFileBytes("wallnote.bbs", "[LKS]\nname = Lakeside BBS\nfrom = 127.0.0.1\n");
  int port = 0;
  const pid_t socat = StartSocat(port);

  std::vector<double> titleMs(kCallers, 0);
  std::atomic<int> started = 0, atMenu = 0, done = 0;
  std::atomic<bool> measured = false;
  std::vector<std::thread> callers;
  for (int n = 0; n < kCallers; ++n) {
    callers.emplace_back([&, n] {
      ++started;
      while (started.load() < kCallers) std::this_thread::yield();
      const Clock::time_point start = Clock::now();
      RloginCall call(port);
      call.Send(Handshake("", "caller " + std::to_string(n), "ansi/38400"));
      call.ReadUntil(kTitleEnd);
      titleMs[static_cast<std::size_t>(n)] =
          std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      call.Send("\r");
      call.ReadUntil(MainPrompt(false));
      ++atMenu;
      while (!measured.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      if (n % 2 == 0) {
        const char slot = kSlotIds[static_cast<std::size_t>(n / 2) % kSlotIds.size()];
        // A board without colour filters saves at once.
        SaveMessage(call, false, slot, {"Saved by caller " + std::to_string(n)});
      }
      QuitVisit(call);
      ++done;
    });
  }
  const Clock::time_point waitStart = Clock::now();
  while (atMenu.load() < kCallers && Clock::now() - waitStart < std::chrono::seconds(120)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const int reached = atMenu.load();
  long pssKib = 0;
  const std::vector<pid_t> doors = ChildrenOf(socat);
  for (const pid_t door : doors) pssKib += std::max(0L, ProcessKib(door, "smaps_rollup", "Pss:"));
  measured = true;
  const Clock::time_point savesStart = Clock::now();
  for (std::thread& caller : callers) caller.join();
  const double savesMs =
      std::chrono::duration<double, std::milli>(Clock::now() - savesStart).count();
  ::kill(socat, SIGTERM);
  ::waitpid(socat, nullptr, 0);

  // Every saver's text among its slot's kept versions.
  int found = 0;
  for (int n = 0; n < kCallers; n += 2) {
    const char slot = kSlotIds[static_cast<std::size_t>(n / 2) % kSlotIds.size()];
    const std::string prefix = MessageFileName(slot) + ".";
    // As the message file keeps it: the line between its colour codes.
    const std::string text = "Saved by caller " + std::to_string(n) + "|16\r\n";
    for (const auto& entry : std::filesystem::directory_iterator("history")) {
      if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
      if (ReadFileBytes(entry.path()).find(text) != std::string::npos) {
        ++found;
        break;
      }
    }
  }

  std::sort(titleMs.begin(), titleMs.end());
  std::printf("%d RLogin callers at once through socat (fork), %d of them saving\n", kCallers,
              kCallers / 2);
  std::printf("  at the menu:      %d of %d\n", reached, kCallers);
  std::printf("  connect to title: median %.1f ms, worst %.1f ms\n", titleMs[titleMs.size() / 2],
              titleMs.back());
  std::printf(
      "  PSS of %zu doors:  %ld KiB in all, %.0f KiB each\n", doors.size(), pssKib,
      doors.empty() ? 0.0 : static_cast<double>(pssKib) / static_cast<double>(doors.size()));
  std::printf("  saving and leaving: %.0f ms for all of them\n", savesMs);
  std::printf("  savers' texts in history: %d of %d\n", found, kCallers / 2);
  return reached == kCallers && found == kCallers / 2 ? 0 : 1;
}

}  // namespace
}  // namespace wallnote

int main() { return wallnote::Run(); }
