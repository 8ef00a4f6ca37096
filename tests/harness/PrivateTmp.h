// Gives the test process (and every process it starts) a private, empty
// /tmp in a mount namespace of its own, so that the daemon socket files
// "/tmp/krt_N" of a test never meet those of other tests or programs. Must
// run before the test starts any thread or process; false when it cannot
// (the test then shares the machine's /tmp).
#pragma once

bool EnterPrivateTmp();
