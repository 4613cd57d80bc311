#pragma once

namespace wallnote {

// The door's own files, all in the board folder (the current directory). The
// message files are named by MessageFileName in visit/slots.h.
inline constexpr const char* kConfigFile = "wallnote.cfg";
inline constexpr const char* kAssignmentFile = "wallnote.asn";
inline constexpr const char* kFilterFile = "wallnote.col";
inline constexpr const char* kLogFile = "wallnote.log";
inline constexpr const char* kErrorFile = "wallnote.bug";
inline constexpr const char* kHelpFile = "wallnote.hlp";
// The sysop's lists for a wall open to strangers: who may not write, and
// words no message may hold.
inline constexpr const char* kBanFile = "wallnote.ban";
inline constexpr const char* kWordFile = "wallnote.words";
// The board lock: every node takes its flock around each change of board
// state. It holds no data and is never removed.
inline constexpr const char* kLockFile = "wallnote.lck";
// The page lock: taken by whoever writes the board's web page, so that of
// two pages written at once the later one reads the later history. It holds
// no data and is never removed.
inline constexpr const char* kPageLockFile = "wallnote.plk";
// The display files the door shows, by base name: each is shown from
// base.ans (ANSI callers) or base.asc (the others).
inline constexpr const char* kDisplayFiles[] = {"welcome", "menu"};
// What the names of the door's files start with (the temporary files that a
// killed writer leaves are recognised by it).
inline constexpr const char* kFilePrefix = "wallnote.";

}  // namespace wallnote
