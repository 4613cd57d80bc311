#pragma once

#include <variant>

#include "visit/bbs_table.h"

namespace wallnote {

inline constexpr const char* kBbsTableFile = "wallnote.bbs";

// Reads wallnote.bbs in the board folder by the sysop's text-file rule and
// ParseBbsTable. Since the table says who gets in, a file that is missing,
// is a link or not a regular file, belongs to anyone but the owner of
// wallnote.asn (of the board folder while there is none), may be written by
// others, or by its group outside a set-group-ID board folder, or cannot be
// read, is a table error too. Never throws.
std::variant<BbsTable, BbsTableError> ReadBbsTableFile(double sysopLevel);

}  // namespace wallnote
