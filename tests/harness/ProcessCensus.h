// What a running process holds, read from /proc: its open descriptors and
// its children that have ended without being waited for.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// What each open descriptor refers to ("socket:[123]", "/dev/null", ...),
// sorted.
std::vector<std::string> OpenDescriptors(pid_t pid);
// The entries of `now` that `before` does not have (as many times as they
// are more), joined with blanks: "" when none.
std::string NewDescriptors(const std::vector<std::string>& before,
                           const std::vector<std::string>& now);
std::vector<pid_t> ZombieChildren(pid_t pid);
// The first lines of a sanitizer's report in the text (AddressSanitizer,
// LeakSanitizer, UndefinedBehaviorSanitizer), or "" when it has none.
std::string SanitizerReport(const std::string& text);
