#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wallnote {

// Which of a slot's versions go when it has more than versionsKept (at least
// 1) of them. authors holds each version's author, oldest version first; the
// result holds the positions to drop, oldest first. The oldest go, with two
// exceptions: the latest version (the slot's message) always stays, and so
// does the newest version by another author than the latest's, so the message
// from before a vandal's run of saves survives it; the oldest other one goes
// instead. Only when one version is kept does that earlier author's go too.
std::vector<std::size_t> VersionsToDrop(const std::vector<std::string>& authors, int versionsKept);

}  // namespace wallnote
