/*
 * Decides which BBS section an RLogin caller belongs to and under what name they enter. A tag in
 * the user name field settles the section outright; otherwise the peer's address narrows the table
 * and the secret picks among what is left. Both ways then meet at one place that strips the
 * prefix, checks the name and adds the section's tag, so no name reaches the caller unchecked.
 */
#include "visit/rlogin_admission.h"

#include <optional>
#include <vector>

#include "platform/number_text.h"

namespace wallnote {
namespace {

const std::string& UserFieldOf(const BbsSection& section, const RloginHandshake& handshake) {
  return section.user == UserField::kServer ? handshake.serverUser : handshake.clientUser;
}

// The mirror of UserFieldOf: whichever field does not carry the name carries the secret. Change
// the two together, or one field would serve as both.
const std::string& SecretFieldOf(const BbsSection& section, const RloginHandshake& handshake) {
  return section.user == UserField::kServer ? handshake.clientUser : handshake.serverUser;
}

// The tag of a "[TAG]" prefix, when the field starts with one.
std::optional<std::string> TagPrefix(const std::string& field) {
  // For "[LKS]mary" the closing bracket is at 4, so the tag is the 3 characters from 1 on.
  if (field.empty() || field.front() != '[') return std::nullopt;
  const std::size_t close = field.find(']');
  if (close == std::string::npos) return std::nullopt;
  std::string tag = field.substr(1, close - 1);
  if (!IsBbsTag(tag)) return std::nullopt;
  return tag;
}

// A section with an empty "from" matches no peer.
bool FromHolds(const BbsSection& section, const NetAddress& peer) {
  for (const NetRange& range : section.from) {
    if (RangeContains(range, peer)) return true;
  }
  return false;
}

bool SecretAccepted(const BbsSection& section, const RloginHandshake& handshake) {
  return !section.secret || SecretMatches(*section.secret, SecretFieldOf(section, handshake));
}

std::optional<std::string> UserNameFault(const std::string& name) {
  if (name.empty()) return "the user name is empty";
  if (name.size() > kLongestRloginUser) return "the user name is longer than 40 bytes";
  // The cast is needed where char is signed: a byte such as 0x82 would be negative there and be
  // refused as a control byte.
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127 || c == '|' || c == '[' || c == ']') {
      return "the user name holds a control byte, \"|\", \"[\" or \"]\"";
    }
  }
  return std::nullopt;
}

bool NamedSysop(const BbsSection& section, const std::string& userName) {
  const std::string upper = UpperCase(userName);
  for (const std::string& sysop : section.sysops) {
    if (UpperCase(sysop) == upper) return true;
  }
  return false;
}

// The section a tag prefix picks: the first section, in table order, whose
// user name field starts with its own tag.
// A prefix naming no section picks none, and its brackets then refuse the
// user name.
const BbsSection* SectionByTag(const BbsTable& table, const RloginHandshake& handshake) {
  // The field is read anew for each section because sections may differ in which field holds the
  // user name.
  for (const BbsSection& section : table.sections) {
    const auto tag = TagPrefix(UserFieldOf(section, handshake));
    if (tag && UpperCase(*tag) == UpperCase(section.tag)) return &section;
  }
  return nullptr;
}

}  // namespace

std::variant<RloginAdmission, RloginRefusal> AdmitRloginCaller(const BbsTable& table,
                                                               const RloginHandshake& handshake,
                                                               const NetAddress& peer) {
  const BbsSection* section = nullptr;
  // Once a tag has picked a section, a wrong address or secret ends the matter; there is no
  // falling back to the other sections.
  if (const BbsSection* tagged = SectionByTag(table, handshake)) {
    if (!FromHolds(*tagged, peer)) {
      return RloginRefusal{"tag [" + tagged->tag + "] is not allowed from " + NetAddressText(peer),
                           true};
    }
    if (!SecretAccepted(*tagged, handshake)) {
      return RloginRefusal{"wrong secret for [" + tagged->tag + "]", true};
    }
    section = tagged;
  } else {
    std::vector<const BbsSection*> candidates;
    for (const BbsSection& s : table.sections) {
      if (FromHolds(s, peer)) candidates.push_back(&s);
    }
    if (candidates.empty()) {
      return RloginRefusal{NetAddressText(peer) + " is not in wallnote.bbs", false};
    }
    // Candidates are in table order and the first that accepts wins, so the order of sections in
    // the table matters.
    for (const BbsSection* candidate : candidates) {
      if (SecretAccepted(*candidate, handshake)) {
        section = candidate;
        break;
      }
    }
    if (!section) {
      const std::string what = candidates.size() == 1 ? "[" + candidates[0]->tag + "]"
                                                      : "the BBSes of " + NetAddressText(peer);
      return RloginRefusal{"wrong secret for " + what, true};
    }
  }

  std::string userName = UserFieldOf(*section, handshake);
  const auto tag = TagPrefix(userName);
  // Removes the tag and its two brackets, 5 bytes for "[LKS]". Another section's tag stays and
  // makes the name check fail.
  if (tag && UpperCase(*tag) == UpperCase(section->tag)) userName.erase(0, tag->size() + 2);
  if (const auto fault = UserNameFault(userName)) {
    return RloginRefusal{*fault + " (from [" + section->tag + "])", true};
  }
  // The name can hold no brackets by now, so the tag at its end is sure to be the section's own,
  // spelled as in the table.
  const std::string callerName = userName + " [" + section->tag + "]";
  // The admission points into the table, which must therefore outlive it.
  return RloginAdmission{section, userName, callerName, NamedSysop(*section, userName)};
}

}  // namespace wallnote
