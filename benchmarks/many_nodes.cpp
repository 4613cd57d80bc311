// 64 real doors in one board folder saving a message at the same moment,
// while more doors sit waiting for a key inside commands that write (at the
// save question, the filter prompt, the assignment save question and the log
// reset question). The board is a year old: every slot already keeps as many
// versions as line 6 of wallnote.cfg allows (VERSIONS, 50 unless given), and
// the doors write the web page after every save (WALLNOTE_HTML). Prints how
// long each save waited for the board lock and how long the whole save took
// as its caller saw it (from the key that saves to "Saved!"), median and
// worst, and the resident memory of one idle door. A save that does not end
// is a failure: the benchmark says which and ends with status 1. Measured,
// never asserted:
//   build/wallnote_many_nodes_benchmark [VERSIONS]
// in the folder TMPDIR names (a tmpfs such as /dev/shm, or a disk).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board_visits.h"
#include "ownership/assignment_table.h"
#include "platform/files.h"
#include "process_memory.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"
#include "testing/full_history.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSavers = 64;

struct Figures {
  double median = 0, worst = 0;
  std::size_t count = 0;
};

Figures Summarize(std::vector<double> values) {
  Figures figures;
  figures.count = values.size();
  if (values.empty()) return figures;
  std::sort(values.begin(), values.end());
  figures.median = values[values.size() / 2];
  figures.worst = values.back();
  return figures;
}

// The lock waits of one door: from opening wallnote.lck to holding it, for
// every time the door took the board lock.
std::vector<double> LockWaitsMs(const std::string& trace) {
  std::vector<double> waits;
  std::ifstream events(trace);
  std::string line;
  long long askedAt = -1;
  while (std::getline(events, line)) {
    std::istringstream fields(line);
    long number = 0;
    std::string call, name;
    long long took = 0, endedAt = 0;
    if (!(fields >> number >> call >> name >> took >> endedAt) || name != "wallnote.lck") continue;
    if (call == "open") askedAt = endedAt - took;
    if (call == "flock-ex" && askedAt >= 0) {
      waits.push_back(static_cast<double>(endedAt - askedAt) / 1000.0);
      askedAt = -1;
    }
  }
  return waits;
}

// Waits for text longer than the board lock's own limit; false when it never
// came (the door failed the save, or ended).
bool Awaits(DoorProcess& door, const std::string& text) {
  const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(15);
  std::string seen;
  while (Clock::now() < giveUp) {
    const std::string got = door.ReadUntil(text);
    seen += got;
    if (seen.ends_with(text)) return true;
    if (got.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int Run(int versions) {
  ScopedTempDir dir;
  WriteBoardSetup();
  WriteFileBytes("wallnote.col", "Rainbow,12,14\r\n");
  {
    DoorProcess first = StartVisit("caller.def");
    EnterBoard(first, false);
    QuitVisit(first);
  }
  WriteFileBytes("wallnote.cfg", "Wallnote configuration\r\nnew.msg\r\n255\r\n10\r\n10\r\n" +
                                     std::to_string(versions) + "\r\n");
  WriteFullHistory(versions);
  const std::string page = dir.path() + "/wall.html";
  const std::string shim = WALLNOTE_EVENT_SHIM;

  // Doors that wait for a key in the middle of a command that writes.
  std::vector<std::unique_ptr<DoorProcess>> idle;
  for (int i = 0; i < 4; ++i)
    idle.push_back(std::make_unique<DoorProcess>(CallerLine::kStdioPty,
                                                 std::vector<std::string>{"sysop.def"}));
  for (auto& door : idle) EnterBoard(*door, true);
  TypeMessage(*idle[0], true, 'Y', {"idle at the save question"});
  TypeMessage(*idle[1], true, 'Z', {"idle at the filter prompt"});
  idle[1]->Send("y");
  idle[1]->ReadUntil("View Filters? " + A(13));
  StartAssignment(*idle[2], 'X', "idle at the assignment save");
  StartLogReset(*idle[3]);
  const long idleKib = ProcessKib(idle[0]->pid(), "status", "VmRSS:");

  std::vector<std::unique_ptr<DoorProcess>> savers;
  std::vector<std::string> traces;
  for (int node = 0; node < kSavers; ++node) {
    traces.push_back(dir.path() + "/events." + std::to_string(node));
    savers.push_back(std::make_unique<DoorProcess>(
        CallerLine::kStdioPty, std::vector<std::string>{"caller.def"},
        std::vector<std::pair<std::string, std::string>>{
            {"LD_PRELOAD", shim}, {"WALLNOTE_EVENTS", traces.back()}, {"WALLNOTE_HTML", page}}));
  }
  std::vector<std::thread> drivers;
  std::vector<double> saveMs(kSavers, -1);  // -1: never finished
  std::atomic<int> ready = 0;
  std::atomic<int> unfinished = 0;
  for (int node = 0; node < kSavers; ++node) {
    drivers.emplace_back([&, node] {
      DoorProcess& door = *savers[static_cast<std::size_t>(node)];
      const char slot = kSlotIds[static_cast<std::size_t>(node % 24)];
      EnterBoard(door, false);
      TypeMessage(door, false, slot, {"Saved by node " + std::to_string(node)});
      door.Send("y");
      door.ReadUntil("View Filters? " + A(13));
      // Every door at its last key, then all of them go at once.
      ++ready;
      while (ready.load() < kSavers) std::this_thread::sleep_for(std::chrono::microseconds(50));
      const Clock::time_point start = Clock::now();
      door.Send(".");
      if (!Awaits(door, "Saved!\r\n")) {
        std::fprintf(stderr, "node %d: the save did not finish (slot %c)\n", node, slot);
        ++unfinished;
        return;
      }
      saveMs[static_cast<std::size_t>(node)] =
          std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      door.ReadUntil(MainPrompt(false));
      QuitVisit(door);
    });
  }
  for (std::thread& driver : drivers) driver.join();
  for (auto& door : idle) door->Signal(SIGTERM);

  std::vector<double> waits;
  for (const std::string& trace : traces) {
    for (double wait : LockWaitsMs(trace)) waits.push_back(wait);
  }
  const Figures lock = Summarize(waits);
  std::vector<double> finished;
  for (double ms : saveMs) {
    if (ms >= 0) finished.push_back(ms);
  }
  const Figures save = Summarize(finished);
  std::printf("%d doors saving a message at once, %zu doors waiting for a key inside commands\n",
              kSavers, idle.size());
  std::printf("  board:       36 slots x %d versions kept, the web page written after each save\n",
              versions);
  if (lock.count == 0) {
    std::printf("  lock wait:   none taken (this build has no board lock)\n");
  } else {
    std::printf("  lock wait:   median %.2f ms, worst %.2f ms (%zu waits)\n", lock.median,
                lock.worst, lock.count);
  }
  std::printf(
      "  whole save:  median %.2f ms, worst %.2f ms (filter choice to \"Saved!\", %zu saves)\n",
      save.median, save.worst, save.count);
  std::printf("  idle door:   %ld KiB resident\n", idleKib);
  if (unfinished > 0 || !FileExists(page)) {
    std::printf("FAILED: %d of %d saves did not finish%s\n", unfinished.load(), kSavers,
                FileExists(page) ? "" : ", and no page was written");
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace wallnote

int main(int argc, char** argv) {
  const int versions = argc > 1 ? std::atoi(argv[1]) : 50;
  if (versions < 1) {
    std::fprintf(stderr, "usage: wallnote_many_nodes_benchmark [VERSIONS]\n");
    return 1;
  }
  return wallnote::Run(versions);
}
