// Running a program, or a piece of a test, as another user (only root can):
// the users of a data directory that several people share. The user may be
// one of the system's (nobody) or bare numbers with no entry anywhere, as a
// family's accounts are to this machine: a user, his own group, and the
// groups he is in besides (a data directory shared by a group).
//
// A whole program is run as such a user by run_headless (headless.h).
#pragma once
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

struct OtherUser {
  std::string name;  // the system's name, or "" for a user by numbers alone
  uid_t uid = 0;
  gid_t gid = 0;
  std::vector<gid_t> groups;  // the groups he is in besides gid
  std::string label() const;  // the name, or "uid 5001"
};

// The system's user of that name, with his own group and no other.
std::optional<OtherUser> user_named(const std::string& name);
// A user by numbers alone.
OtherUser user_with_ids(uid_t uid, gid_t gid, std::vector<gid_t> groups = {});

// Becomes that user for good: groups, group, then user (in a child process
// only). False when one of them is refused.
bool become(const OtherUser& user);

// Runs `piece` in a child process as `user` and gives its exit status: what
// `piece` returned, or -1 when the child could not become him or was killed.
int run_as(const OtherUser& user, const std::function<int()>& piece);

}  // namespace test_support
