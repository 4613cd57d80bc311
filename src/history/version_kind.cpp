/*
 * Translates version kinds to their words in the index and back through one shared table, so the
 * two directions cannot disagree about a kind.
 */
#include "history/version_kind.h"

#include <array>
#include <utility>

namespace wallnote {
namespace {

constexpr std::array<std::pair<VersionKind, std::string_view>, 7> kWords{{
    {VersionKind::kEdit, "edit"},
    {VersionKind::kGlobal, "global"},
    {VersionKind::kInitialization, "initialization"},
    {VersionKind::kCreation, "creation"},
    {VersionKind::kRestore, "restore"},
    {VersionKind::kClear, "clear"},
    {VersionKind::kUnknown, "unknown"},
}};

}  // namespace

std::string_view VersionKindWord(VersionKind kind) {
  for (const auto& [k, word] : kWords) {
    if (k == kind) return word;
  }
  return "unknown";
}

// The word unknown is in the table as well, so it yields kUnknown; nothing comes back only for a
// word not listed.
std::optional<VersionKind> ParseVersionKind(std::string_view word) {
  for (const auto& [kind, w] : kWords) {
    if (w == word) return kind;
  }
  return std::nullopt;
}

}  // namespace wallnote
