/*
 * Checks the lookup of a user name by uid, first in a passwd text held in memory, then in the
 * system's own /etc/passwd.
 */
#include "platform/passwd_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace wallnote {
namespace {

TEST(PasswdFileTest, NamesTheFirstUserWithTheUid) {
  const std::string passwd =
      "root:x:0:0:root:/root:/bin/bash\n"
      "sbbs:x:1000:1000:Synchronet:/sbbs:/bin/sh\r\n"
      "broken line without fields\n"
      ":x:1001:1001::/:/bin/false\n"
      "spaced:x: 1002:1002::/:/bin/false\n"
      "big:x:4294967295:0::/:/bin/false\n"
      "again:x:1000:1000::/:/bin/false\n"
      "last:x:42:42::/:/bin/false";
  struct Case {
    uid_t uid;
    std::optional<std::string> name;
  };
  // 1001 has an empty name and 1002 a space before its number, so neither is found; 10 must not
  // match as the start of 1000.
  const Case cases[] = {
      {0, "root"},          {1000, "sbbs"},       {42, "last"},      {1001, std::nullopt},
      {1002, std::nullopt}, {4294967295U, "big"}, {7, std::nullopt}, {10, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(UserNameIn(passwd, c.uid), c.name) << c.uid;
  EXPECT_EQ(UserNameIn("", 0), std::nullopt);
}

TEST(PasswdFileTest, ReadsTheSystemsFile) {
  EXPECT_EQ(UserName(0), "root") << "every system names uid 0 root";
}

}  // namespace
}  // namespace wallnote
