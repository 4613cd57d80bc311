#pragma once

#include <string>
#include <vector>

#include "history/version_kind.h"

namespace wallnote {

struct Door;

// The lines every slot gets at initialization: the fields of the template
// file the configuration names (at most 10), or two built-in centred lines
// when that file does not exist.
std::vector<std::string> ReadMessageTemplate(const Door& door);

// The same from the template file's name, with the BBS name the built-in
// lines give: what the sysop's --clear writes back without a visit.
std::vector<std::string> ReadMessageTemplate(const std::string& name, const std::string& bbsName);

// Writes a fresh board: all 36 messages with the template text, a new
// activity log, and last every slot open to anyone (wallnote.asn), with
// progress texts in the colour in force; the messages' versions are kept as
// made by kind (the board's creation, or the sysop's initialization). The
// caller holds the board lock, and refreshes the page once it is let go.
void CreateDataFiles(Door& door, VersionKind kind);

// Writes every message file that is missing beside an existing wallnote.asn
// (a board half made by an older version) in the initial form, under the
// board lock; shows nothing.
void WriteMissingMessageFiles(Door& door);

// The sysop's I command: asks for confirmation (default no), then
// CreateDataFiles.
void InitializeCommand(Door& door);

}  // namespace wallnote
