/*
 * Looks up or builds user identities and runs code under them in a forked child, whose result
 * comes back as an exit status.
 */
#include "tests/support/other_user.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace test_support {

std::string OtherUser::label() const { return name.empty() ? "uid " + std::to_string(uid) : name; }

std::optional<OtherUser> user_named(const std::string& name) {
  const struct passwd* entry = getpwnam(name.c_str());
  if (entry == nullptr) return std::nullopt;
  return OtherUser{name, entry->pw_uid, entry->pw_gid, {}};
}

OtherUser user_with_ids(uid_t uid, gid_t gid, std::vector<gid_t> groups) {
  return OtherUser{"", uid, gid, std::move(groups)};
}

bool become(const OtherUser& user) {
  // The user comes last: once setuid has given up root, setting the groups or the group would be
  // refused.
  return setgroups(user.groups.size(), user.groups.data()) == 0 && setgid(user.gid) == 0 &&
         setuid(user.uid) == 0;
}

int run_as(const OtherUser& user, const std::function<int()>& piece) {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  // _exit keeps the child from running the exit handlers and flushing the stdio buffers it
  // inherited.
  if (pid == 0) _exit(become(user) ? piece() : 255);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // 255 marks a failed switch, so a piece that itself returns 255 also reads as -1.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

}  // namespace test_support
