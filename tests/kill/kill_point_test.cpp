// The real door killed at every event of every kind of write it makes: each
// open, write, half of a write, fsync, flock, close and rename on a data file,
// a temporary file, the lock or the folder (counted by a preloaded library,
// tests/kill/file_event_shim.c). After each kill every data file holds either
// what it held before the visit or what the whole visit leaves, the log holds
// whole lines only, and the next visit reads the whole board and quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

#include "board_visits.h"
#include "ownership/assignment_table.h"
#include "testing/fakes.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

namespace fs = std::filesystem;

// Kill points of one kind of write are spread over this many tests, which
// ctest runs side by side.
constexpr int kShards = 8;

// A data file's bytes, or nothing when it is missing.
using Files = std::map<std::string, std::optional<std::string>>;

std::vector<std::string> DataFileNames() {
  std::vector<std::string> names = {"wallnote.asn", "wallnote.log"};
  for (char id : kSlotIds) names.push_back(MessageFileName(id));
  return names;
}

Files Snapshot() {
  Files files;
  for (const std::string& name : DataFileNames()) {
    files[name] = fs::exists(name) ? std::optional(ReadFileBytes(name)) : std::nullopt;
  }
  return files;
}

void WriteOldBoard() {
  WriteWholeBoard();
  AssignmentTable rights = DefaultAssignments();
  rights.Entry(2) = "PSECRET";
  rights.Entry(3) = "S50";
  rights.Entry(4) = "UMARY JONES";
  WriteFileBytes("wallnote.asn", FormatAssignmentFile(rights));
  WriteFileBytes("wallnote.log",
                 "11-05-1993 @ 21:15:02 *** NEW LOG CREATED\r\n"
                 "11-05-1993 @ 21:15:03 **** ENTERED: Old Caller\r\n"
                 "11-05-1993 @ 21:15:04 ***** EXITED: Old Caller\r\n");
}

struct Scenario {
  const char* name;
  bool sysop;
  bool emptyFolder;  // the visit creates the board
  std::function<void(DoorProcess&)> act;
};

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios = {
      {"MessageSave", false, false,
       [](DoorProcess& door) {
         SaveMessage(door, false, '5', {"Killed or kept", "whole"});
       }},
      {"GlobalEdit", true, false,
       [](DoorProcess& door) { SaveMessage(door, true, '!', {"One text for all"}); }},
      {"AssignmentSave", true, false,
       [](DoorProcess& door) { AssignToUser(door, '7', "jane doe"); }},
      {"Initialization", true, false, [](DoorProcess& door) { InitializeBoard(door); }},
      {"LogReset", true, false, [](DoorProcess& door) { ViewLogAndReset(door, true); }},
      {"FirstLogonCreation", false, true, [](DoorProcess&) {}},
  };
  return scenarios;
}

// Runs the scenario's whole visit in the current folder and returns the exit
// status; a door that dies part way just ends the visit early.
int RunVisit(const Scenario& scenario, std::vector<std::pair<std::string, std::string>> env) {
  env.emplace_back("LD_PRELOAD", WALLNOTE_EVENT_SHIM);
  DoorProcess door = StartVisit(scenario.sysop ? "sysop.def" : "caller.def", std::move(env));
  try {
    EnterBoard(door, scenario.sysop);
    scenario.act(door);
    return QuitVisit(door);
  } catch (const std::runtime_error&) {
    return door.Wait();  // typing to a door that has died
  }
}

void Prepare(const Scenario& scenario) {
  WriteBoardSetup();
  if (!scenario.emptyFolder) WriteOldBoard();
}

// What a whole visit leaves, and how many events it has.
struct Outcome {
  Files before, after;
  long events = 0;
};

Outcome TraceWholeVisit(const Scenario& scenario) {
  ScopedTempDir dir;
  Prepare(scenario);
  Outcome outcome;
  outcome.before = Snapshot();
  const std::string trace = dir.path() + "/events";
  EXPECT_EQ(RunVisit(scenario, {{"WALLNOTE_EVENTS", trace}}), 0);
  outcome.after = Snapshot();
  // The trace's last line begins with the number of the last event.
  const std::string events = ReadFileBytes(trace);
  if (events.size() < 2) return outcome;
  const std::size_t lastLine = events.rfind('\n', events.size() - 2);
  outcome.events = std::stol(events.substr(lastLine == std::string::npos ? 0 : lastLine + 1));
  return outcome;
}

// The texts of every log line a visit may leave, stamps taken off.
std::set<std::string> KnownLogTexts(const Outcome& outcome) {
  // A log reset or an initialization replaces the log after the visit has
  // logged its entry.
  std::set<std::string> texts = {"**** ENTERED: Alex Keeper", "**** ENTERED: John Smith"};
  for (const Files* files : {&outcome.before, &outcome.after}) {
    const auto& log = files->at("wallnote.log");
    if (!log) continue;
    for (const std::string& line : CrLfLines(*log)) texts.insert(LogText(line));
  }
  return texts;
}

// The first file that is neither as before nor as after the whole visit.
std::string TornFile(const Outcome& outcome, const std::set<std::string>& logTexts) {
  const Files now = Snapshot();
  for (const auto& [name, bytes] : now) {
    if (name == "wallnote.log") {
      if (!bytes) continue;
      if (!bytes->empty() && !bytes->ends_with("\r\n")) return "wallnote.log ends in half a line";
      for (const std::string& line : CrLfLines(*bytes)) {
        if (logTexts.count(LogText(line)) == 0) return "wallnote.log holds: " + line;
      }
      continue;
    }
    if (bytes != outcome.before.at(name) && bytes != outcome.after.at(name)) return name;
  }
  return "";
}

int LeftOverFiles() {
  int count = 0;
  const std::vector<std::string> names = DataFileNames();
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("wallnote.") && name != "wallnote.cfg" && name != "wallnote.lck" &&
        std::find(names.begin(), names.end(), name) == names.end()) {
      ++count;
    }
  }
  return count;
}

class KillPointTest : public testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(KillPointTest, EveryFileIsOldOrNewAndTheNextVisitWorks) {
  const Scenario& scenario = Scenarios()[static_cast<std::size_t>(std::get<0>(GetParam()))];
  const int shard = std::get<1>(GetParam());
  const Outcome outcome = TraceWholeVisit(scenario);
  ASSERT_GT(outcome.events, 0);
  const std::set<std::string> logTexts = KnownLogTexts(outcome);
  int points = 0, torn = 0, leftOver = 0, failedVisits = 0;
  for (long n = 1 + shard; n <= outcome.events; n += kShards) {
    ScopedTempDir dir;
    Prepare(scenario);
    const int status = RunVisit(scenario, {{"WALLNOTE_KILL_AT", std::to_string(n)}});
    ++points;
    EXPECT_EQ(status, 128 + SIGKILL) << scenario.name << ": no kill at event " << n;
    const std::string tornFile = TornFile(outcome, logTexts);
    if (!tornFile.empty()) ++torn;
    EXPECT_EQ(tornFile, "") << scenario.name << ", killed at event " << n;
    DoorProcess next = StartVisit("caller.def");
    EnterBoard(next, false);
    ReadAllMessages(next, false);
    const int nextStatus = QuitVisit(next);
    if (nextStatus != 0) ++failedVisits;
    EXPECT_EQ(nextStatus, 0) << scenario.name << ": the visit after a kill at event " << n;
    EXPECT_EQ(BoardProblem(), "") << scenario.name << ", after a kill at event " << n;
    leftOver += LeftOverFiles();
  }
  std::cout << "[kill points] " << scenario.name << " shard " << shard << ": " << points << " of "
            << outcome.events << " events, " << torn << " torn files, " << leftOver
            << " temporary files left after it, " << failedVisits << " failed next visits\n";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWrite, KillPointTest,
    testing::Combine(testing::Range(0, static_cast<int>(Scenarios().size())),
                     testing::Range(0, kShards)),
    [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
      return std::string(Scenarios()[static_cast<std::size_t>(std::get<0>(info.param))].name) +
             "_" + std::to_string(std::get<1>(info.param));
    });

}  // namespace
}  // namespace wallnote
