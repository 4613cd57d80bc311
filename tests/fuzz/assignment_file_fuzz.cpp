// wallnote.asn with any bytes: loading it gives 36 entries or a fatal error;
// the rights of every slot can be asked for any caller, and a loaded table
// written back and loaded again is the same table.
#include <cstddef>
#include <cstdint>

#include "fuzz_folder.h"
#include "ownership/assignment_table.h"
#include "platform/failures.h"
#include "testing/door_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wallnote;
  fuzz::EnterScratchFolder();
  fuzz::PutFile("wallnote.asn", {reinterpret_cast<const char*>(data), size});
  TestDevices devices;
  AssignmentTable table;
  try {
    LoadAssignments(devices.terminal, table);
  } catch (const FatalError&) {
    return 0;  // fewer than 36 lines
  }
  Caller caller;
  caller.callerName = "John Smith";
  caller.securityLevel = 10;
  for (int n = 1; n <= kSlotCount; ++n) {
    (void)MayEdit(table, n, caller, "secret");
    (void)OwnsSlot(table, n, caller.callerName);
  }
  fuzz::PutFile("wallnote.asn", FormatAssignmentFile(table));
  AssignmentTable again;
  LoadAssignments(devices.terminal, again);
  if (again.entries != table.entries) fuzz::Fail("the table changed on its way through the file");
  return 0;
}
