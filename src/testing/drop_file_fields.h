#pragma once

// The check the drop-file readers' tables of real-shaped files share.

#include <gtest/gtest.h>

#include <cstdint>

#include "visit/caller.h"

namespace wallnote {

// What a table row says a drop file gives for its caller.
struct DropFileFields {
  int port;
  std::int32_t baud;
  const char* name;
  std::int32_t level;
  int minutes;
  double graphics;
};

// Checks that caller holds the fields, and what a file that names no BBS
// and gives the line's speed alone (DOOR.SYS, DOOR32.SYS) leaves: the BBS
// unnamed, parity and data bits as the line has them, and no sysop (the
// configuration decides that).
inline void ExpectSpeedAloneFileFields(const Caller& caller, const DropFileFields& fields,
                                       const char* label) {
  EXPECT_EQ(caller.comPort, fields.port) << label;
  EXPECT_EQ(caller.baudRate, fields.baud) << label;
  EXPECT_EQ(caller.callerName, fields.name) << label;
  EXPECT_EQ(caller.securityLevel, fields.level) << label;
  EXPECT_EQ(caller.timeLeftMinutes, fields.minutes) << label;
  EXPECT_EQ(caller.graphicsMode, fields.graphics) << label;
  // Neither file names the board (DOOR32.SYS's line 4 names the software):
  // the initial messages must not be signed with it.
  EXPECT_EQ(caller.bbsName, "the BBS") << label;
  EXPECT_EQ(caller.parity, -1) << label;
  EXPECT_EQ(caller.dataBits, 0) << label;
  EXPECT_FALSE(caller.isSysop) << label;
}

}  // namespace wallnote
