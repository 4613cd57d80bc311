#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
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

// The same for count versions whose authors authorOf gives, asked only for
// the newest few while they differ.
std::vector<std::size_t> VersionsToDrop(
    std::size_t count, const std::function<std::string_view(std::size_t)>& authorOf,
    int versionsKept);

// The same for count versions of which isSpared tells the newest by another
// author than the latest's (the one retention spares), asked only for the
// oldest few: a save that knows that version need not look at the authors.
std::vector<std::size_t> VersionsToDrop(std::size_t count,
                                        const std::function<bool(std::size_t)>& isSpared,
                                        int versionsKept);

}  // namespace wallnote
