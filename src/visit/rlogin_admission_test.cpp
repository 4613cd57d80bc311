/*
 * Runs AdmitRloginCaller on one parsed table of three BBSes, giving it a handshake and a peer
 * address for each case. One test expects an RloginAdmission with the section, the caller's name
 * and the sysop flag; the other expects an RloginRefusal with its exact reason text. Both loop
 * over case arrays, so the address ranges, secrets and field order set in Table() decide what
 * every case means. Changing a range or a secret there shifts which section a case reaches.
 */
#include "visit/rlogin_admission.h"

#include <gtest/gtest.h>

#include "visit/hashed_secret.h"

namespace wallnote {
namespace {

const std::string kSalt = "00112233445566778899";

// Three BBSes: one known by its address, one by its tag and secret, and one
// that sends the user first, sharing an address with the second.
BbsTable Table() {
  const std::string text =
      "[LKS]\n"
      "name = Lakeside BBS\n"
      "from = 192.168.1.0/24\n"
      "sysops = Keeper, alex keeper\n"
      "[DP]\n"
      "from = 127.0.0.1, 10.0.0.0/8\n"
      "secret = " +
      HashedSecretText(kSalt, "dp-secret") +
      "\n"
      "[SYN]\n"
      "from = 127.0.0.0/8\n"
      "user = client\n"
      "secret = " +
      HashedSecretText(kSalt, "syn-secret") + "\n";
  // std::get throws when the parse gave anything but a table, so a mistake in the text above fails
  // the test at once.
  return std::get<BbsTable>(ParseBbsTable(text, 100));
}

// The text must be a well-formed address, since the parsed optional is dereferenced without a
// test.
NetAddress Peer(const std::string& text) { return *ParseNetAddress(text); }

TEST(RloginAdmissionTest, NamesTheCallerAndTheirBbs) {
  // The handshake and peer are the input; the last three fields are what the admission must hold.
  struct Case {
    RloginHandshake handshake;
    std::string peer;
    std::string tag;
    std::string callerName;
    bool isSysop;
  };
  // The handshake's first two strings are clientUser and serverUser. DP expects the secret first
  // and the user second; SYN, with "user = client", expects them the other way round. Sysop names
  // match in any letter case but only as a whole: "KEEPER" is one, while "alex" is not "alex
  // keeper". The 40-byte name is the longest one admitted.
  const Case cases[] = {
      // Picked by the address; the client name is ignored without a secret.
      {{"whatever", "mary", "ansi", ""}, "192.168.1.20", "LKS", "mary [LKS]", false},
      {{"", "mary", "ansi", ""}, "::ffff:192.168.1.20", "LKS", "mary [LKS]", false},
      {{"", "KEEPER", "ansi", ""}, "192.168.1.2", "LKS", "KEEPER [LKS]", true},
      {{"", "alex keeper", "ansi", ""}, "192.168.1.2", "LKS", "alex keeper [LKS]", true},
      {{"", "alex", "ansi", ""}, "192.168.1.2", "LKS", "alex [LKS]", false},
      // Picked by the tag, in either letter case, with its secret.
      {{"dp-secret", "[DP]mary", "ansi", ""}, "127.0.0.1", "DP", "mary [DP]", false},
      {{"dp-secret", "[dp]mary", "ansi", ""}, "10.1.2.3", "DP", "mary [DP]", false},
      // The same address, told apart by the secret; the user comes first.
      {{"mary", "syn-secret", "ansi", ""}, "127.0.0.1", "SYN", "mary [SYN]", false},
      {{"[SYN]mary", "syn-secret", "ansi", ""}, "127.0.0.5", "SYN", "mary [SYN]", false},
      {{"dp-secret", "mary", "ansi", ""}, "127.0.0.1", "DP", "mary [DP]", false},
      {{"", std::string(40, 'm'), "ansi", ""},
       "192.168.1.2",
       "LKS",
       std::string(40, 'm') + " [LKS]",
       false},
      {{"", "m\x80ry \xe9", "ansi", ""}, "192.168.1.2", "LKS", "m\x80ry \xe9 [LKS]", false},
  };
  const BbsTable table = Table();
  for (const Case& c : cases) {
    const auto result = AdmitRloginCaller(table, c.handshake, Peer(c.peer));
    // ASSERT leaves the test here, because the std::get below would throw on a refusal. The
    // std::get in the message runs only when the check has failed.
    ASSERT_TRUE(std::holds_alternative<RloginAdmission>(result))
        << c.callerName << ": " << std::get<RloginRefusal>(result).reason;
    const RloginAdmission& admission = std::get<RloginAdmission>(result);
    EXPECT_EQ(admission.section->tag, c.tag) << c.callerName;
    EXPECT_EQ(admission.callerName, c.callerName);
    EXPECT_EQ(admission.isSysop, c.isSysop) << c.callerName;
  }
}

TEST(RloginAdmissionTest, RefusesWithAReasonThatHoldsNothingSent) {
  // sectionMatched is false only for the first case, whose address lies in no section of the
  // table.
  struct Case {
    RloginHandshake handshake;
    std::string peer;
    std::string reason;
    bool sectionMatched;
  };
  // Shared by the cases with a forbidden byte, each of which adds the tag of the section that was
  // picked.
  const std::string controls = "the user name holds a control byte, \"|\", \"[\" or \"]\"";
  const Case cases[] = {
      {{"", "mary", "ansi", ""}, "203.0.113.9", "203.0.113.9 is not in wallnote.bbs", false},
      {{"dp-secret", "[DP]mary", "ansi", ""},
       "192.168.1.2",
       "tag [DP] is not allowed from 192.168.1.2",
       true},
      {{"wrong", "[DP]mary", "ansi", ""}, "127.0.0.1", "wrong secret for [DP]", true},
      {{"", "[DP]mary", "ansi", ""}, "10.0.0.1", "wrong secret for [DP]", true},
      {{"mary", "wrong", "ansi", ""}, "127.0.0.1", "wrong secret for the BBSes of 127.0.0.1", true},
      {{"mary", "dp-secret ", "ansi", ""}, "10.9.9.9", "wrong secret for [DP]", true},
      {{"", "", "ansi", ""}, "192.168.1.2", "the user name is empty (from [LKS])", true},
      {{"dp-secret", "[DP]", "ansi", ""}, "127.0.0.1", "the user name is empty (from [DP])", true},
      {{"", std::string(41, 'm'), "ansi", ""},
       "192.168.1.2",
       "the user name is longer than 40 bytes (from [LKS])",
       true},
      {{"", "ma\x1bry", "ansi", ""}, "192.168.1.2", controls + " (from [LKS])", true},
      {{"", "ma\x7fry", "ansi", ""}, "192.168.1.2", controls + " (from [LKS])", true},
      {{"", "ma\nry", "ansi", ""}, "192.168.1.2", controls + " (from [LKS])", true},
      {{"", "ma|ry", "ansi", ""}, "192.168.1.2", controls + " (from [LKS])", true},
      {{"", "ma[r]y", "ansi", ""}, "192.168.1.2", controls + " (from [LKS])", true},
      {{"", "[XYZ]mary", "ansi", ""}, "192.168.1.2", controls + " (from [LKS])", true},
      {{"", "[LKS]mary]", "ansi", ""}, "192.168.1.2", controls + " (from [LKS])", true},
  };
  const BbsTable table = Table();
  for (const Case& c : cases) {
    const auto result = AdmitRloginCaller(table, c.handshake, Peer(c.peer));
    ASSERT_TRUE(std::holds_alternative<RloginRefusal>(result)) << c.reason;
    const RloginRefusal& refusal = std::get<RloginRefusal>(result);
    EXPECT_EQ(refusal.reason, c.reason);
    EXPECT_EQ(refusal.sectionMatched, c.sectionMatched) << c.reason;
  }
}

}  // namespace
}  // namespace wallnote
