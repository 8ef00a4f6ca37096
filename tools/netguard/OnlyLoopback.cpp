/*
 * Scans every entry getifaddrs returns: an unreadable list gives false, and a list with no
 * interface up gives true.
 */
#include "tools/netguard/OnlyLoopback.h"

#include <ifaddrs.h>
#include <net/if.h>

bool OnlyLoopbackUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool only_loopback = true;
  for (ifaddrs* at = list; at; at = at->ifa_next)
    if ((at->ifa_flags & IFF_UP) && !(at->ifa_flags & IFF_LOOPBACK)) only_loopback = false;
  freeifaddrs(list);
  return only_loopback;
}
