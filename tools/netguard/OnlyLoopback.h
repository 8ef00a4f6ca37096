// The test tools send to and join multicast groups only inside a private
// network namespace, where loopback is the only interface that is up.
#pragma once

// True when no interface but loopback is up.
bool OnlyLoopbackUp();
