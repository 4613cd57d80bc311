#include "history/version_index.h"

#include "platform/failures.h"
#include "visit/message_file.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

std::optional<std::vector<IndexedVersion>> ParsedIndex(const HistoryFolder& folder, char slotId) {
  const std::optional<std::string> file = folder.ReadIndex(slotId);
  if (!file) return std::nullopt;
  return ParseSlotIndex(*file, slotId);
}

}  // namespace

std::vector<IndexedVersion> ReadSlotIndex(const HistoryFolder& folder, char slotId) {
  std::optional<std::vector<IndexedVersion>> versions = ParsedIndex(folder, slotId);
  return versions ? std::move(*versions) : std::vector<IndexedVersion>{};
}

LatestVersions ReadLatestVersions(const HistoryFolder& folder) {
  LatestVersions latest;
  for (char id : kSlotIds) {
    const std::optional<std::string> line = folder.ReadLastIndexLine(id);
    std::optional<IndexedVersion> version = line ? ParseIndexLine(*line) : std::nullopt;
    if (!version || version->name.slotId != id) continue;
    latest.generation += version->name.number;
    latest.slots[static_cast<std::size_t>(SlotNumber(id) - 1)] = std::move(*version);
  }
  return latest;
}

std::vector<IndexedVersion> SlotVersionsUnderLock(HistoryFolder& folder, char slotId,
                                                  bool& rebuilt) {
  std::optional<std::vector<IndexedVersion>> versions = ParsedIndex(folder, slotId);
  rebuilt = false;
  if (versions && !versions->empty()) {
    const IndexedVersion& newest = versions->back();
    if (folder.SizeOf(newest.name) == newest.size) return std::move(*versions);
  }
  rebuilt = true;
  return RebuildSlotVersions(folder, slotId, versions ? *versions : std::vector<IndexedVersion>{});
}

std::vector<IndexedVersion> RebuildSlotVersions(HistoryFolder& folder, char slotId,
                                                const std::vector<IndexedVersion>& known) {
  // The folder is listed anyway: the temporary files older releases left in
  // it go now.
  RemoveLeftoverVersionFiles(folder);
  std::vector<IndexedVersion> versions;
  for (const VersionName& name : folder.Versions(slotId)) {
    const std::optional<std::int64_t> size = folder.SizeOf(name);
    if (!size) continue;
    IndexedVersion version{name, *size, VersionKind::kUnknown, {}};
    bool found = false;
    for (const IndexedVersion& k : known) {
      if (k.name.number == name.number && k.name.keptAt == name.keptAt && k.size == *size) {
        version.kind = k.kind;
        version.author = k.author;
        found = true;
        break;
      }
    }
    if (!found) {
      const std::string bytes = folder.Read(name);
      version.size = static_cast<std::int64_t>(bytes.size());
      version.author = MessageAuthor(bytes);
    }
    versions.push_back(std::move(version));
  }
  return versions;
}

}  // namespace wallnote
