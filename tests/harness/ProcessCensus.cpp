/*
 * Inspects a process through /proc: the targets of its open descriptors, its children that ended
 * without being waited for, and sanitizer reports in captured output. Descriptor lists come back
 * sorted, so two snapshots can be compared by NewDescriptors as a multiset difference.
 */
#include "tests/harness/ProcessCensus.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "tests/harness/Child.h"

std::vector<std::string> OpenDescriptors(pid_t pid) {
  std::vector<std::string> targets;
  std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  DIR* entries = opendir(dir.c_str());
  if (!entries) return targets;
  while (dirent* entry = readdir(entries)) {
    // Skips "." and "..".
    if (entry->d_name[0] == '.') continue;
    char target[4096];
    // readlink does not end the string with a null, so the length n builds it; a link that cannot
    // be read is recorded as "?".
    ssize_t n = readlink((dir + "/" + entry->d_name).c_str(), target, sizeof target - 1);
    targets.push_back(n > 0 ? std::string(target, static_cast<size_t>(n)) : "?");
  }
  closedir(entries);
  // std::set_difference in NewDescriptors needs both lists sorted.
  std::sort(targets.begin(), targets.end());
  return targets;
}

std::string NewDescriptors(const std::vector<std::string>& before,
                           const std::vector<std::string>& now) {
  std::vector<std::string> added;
  // Multiset difference: with before {a, b} and now {a, a, b, c}, added is {a, c}.
  std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  std::string text;
  for (const std::string& target : added) text += (text.empty() ? "" : " ") + target;
  return text;
}

std::vector<pid_t> ZombieChildren(pid_t pid) {
  std::vector<pid_t> zombies;
  DIR* entries = opendir("/proc");
  if (!entries) return zombies;
  while (dirent* entry = readdir(entries)) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::string stat = ReadFile(std::string("/proc/") + entry->d_name + "/stat");
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 > stat.size()) continue;
    char state = stat[close + 2];
    long parent = std::strtol(stat.c_str() + close + 4, nullptr, 10);
    // Every process in /proc is scanned, and zombies are picked by their parent pid field.
    if (state == 'Z' && parent == pid) zombies.push_back(std::atoi(entry->d_name));
  }
  closedir(entries);
  return zombies;
}

std::string SanitizerReport(const std::string& text) {
  // Marks are tried in this order, so an AddressSanitizer error wins over a SUMMARY line even when
  // the SUMMARY line comes first in the text.
  for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                           "runtime error:", "SUMMARY: ", "WARNING: AddressSanitizer"}) {
    size_t at = text.find(mark);
    if (at == std::string::npos) continue;
    size_t start = text.rfind('\n', at);
    start = start == std::string::npos ? 0 : start + 1;
    // From the start of the marked line, at most 3000 characters.
    return text.substr(start, 3000);
  }
  return "";
}
