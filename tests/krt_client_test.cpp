// The transport client against a fake daemon that lives in the test: a
// listening socket whose thread greets each connection and hands it to the
// test, which then plays the daemon's side by hand.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "krt/KRT.h"
#include "tests/harness/Child.h"
#include "tests/harness/PrivateTmp.h"
#include "tools/krt/Daemon.h"

namespace {

const bool kPrivateTmp = EnterPrivateTmp();

std::string SocketPath(int port) { return "/tmp/krt_" + std::to_string(port); }

int ListenAt(int port) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", SocketPath(port).c_str());
  unlink(address.sun_path);
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 16) != 0)
    return -1;
  return fd;
}

void Put(int fd, const std::string& bytes) {
  ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(bytes.size()));
}

// Everything the client sent until it closed its end (or 2 s of silence).
std::string Drain(int fd) {
  std::string seen;
  char buffer[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 2000) <= 0) break;
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    seen.append(buffer, static_cast<size_t>(got));
  }
  return seen;
}

// The client has closed its end, having sent nothing more.
bool ClosedByClient(int fd) {
  pollfd p{fd, POLLIN, 0};
  char byte;
  return poll(&p, 1, 5000) == 1 && recv(fd, &byte, 1, 0) == 0;
}

// Exactly n bytes of what the client sent.
std::string Take(int fd, size_t n) {
  std::string seen(n, '\0');
  size_t at = 0;
  while (at < n) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    ssize_t got = recv(fd, &seen[at], n - at, 0);
    if (got <= 0) break;
    at += static_cast<size_t>(got);
  }
  seen.resize(at);
  return seen;
}

int OpcodeAt(const std::string& bytes, size_t offset) {
  Command c;
  std::memcpy(&c, bytes.data() + offset, sizeof c);
  return c.opcode;
}

class FakeDaemon {
 public:
  // greeting < 0: connections get no greeting.
  FakeDaemon(int port, int greeting = KRT_ACCEPTED) : port_(port), greeting_(greeting) {
    listen_fd_ = ListenAt(port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FakeDaemon() {
    shutdown(listen_fd_, SHUT_RDWR);
    thread_.join();
    close(listen_fd_);
    for (int fd : taken_) close(fd);
    unlink(SocketPath(port_).c_str());
  }
  bool listening() const { return listen_fd_ >= 0; }

  // The daemon's end of the next connection, or -1.
  int Next() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ready_.wait_for(lock, std::chrono::seconds(5), [this] { return !queue_.empty(); }))
      return -1;
    int fd = queue_.front();
    queue_.pop_front();
    taken_.push_back(fd);
    return fd;
  }

 private:
  void Serve() {
    for (;;) {
      int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      if (greeting_ >= 0) {
        std::string hello = CommandBytes(greeting_);
        if (send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) < 0) {}
      }
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(fd);
      ready_.notify_one();
    }
  }

  int port_, greeting_;
  int listen_fd_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<int> queue_;
  std::vector<int> taken_;
};

// A client connected and logged on to a fake daemon, with the daemon's end.
struct Session {
  explicit Session(int p) : port(p), daemon(p) {}
  bool Connect() {
    sock = krt.Open(port);
    peer = daemon.Next();
    return sock >= 0 && peer >= 0;
  }
  bool LogOn() {
    return krt.JoinGroup(sock, "224.2.2.2", 6543, 15, 128000, 'A', true, true, false) == 1 &&
           Take(peer, 88).size() == 88;
  }

  int port;
  FakeDaemon daemon;
  KRT krt;
  int sock = -1, peer = -1;
};

TEST(KrtOpen, SixSlotsFillAndTheSeventhOverflows) {
  FakeDaemon daemon(6100);
  KRT krt;
  std::vector<int> socks, peers;
  for (int i = 0; i < kKrtSlots; ++i) {
    socks.push_back(krt.Open(6100));
    ASSERT_GE(socks.back(), 0) << i;
    peers.push_back(daemon.Next());
  }
  EXPECT_EQ(krt.groups, 6);
  testing::internal::CaptureStderr();
  EXPECT_EQ(krt.Open(6100), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "KRT::Open() : group overflow - could not connect to krt\n");
  EXPECT_EQ(krt.ErrNo, 3);

  // A closed slot is free again.
  Put(peers[2], CommandBytes(KRT_CLOSE_CONF));
  EXPECT_EQ(krt.Close(socks[2]), 1);
  EXPECT_EQ(krt.position(socks[2]), -1);
  int again = krt.Open(6100);
  EXPECT_GE(again, 0);
  EXPECT_EQ(krt.position(again), 2);
}

TEST(KrtOpen, RefusingGreetingsCloseTheSocketAndUseNoSlot) {
  const struct {
    int greeting;
    const char* message;
  } cases[] = {
      {KRT_TOO_MANY_CLIENTS, "KRT::Open() : 'too many clients' could not connect\n"},
      {7, "KRT::Open() : 'bad operation mode' could not connect\n"},
  };
  int port = 6110;
  for (const auto& c : cases) {
    FakeDaemon daemon(++port, c.greeting);
    KRT krt;
    testing::internal::CaptureStderr();
    EXPECT_EQ(krt.Open(port), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(krt.groups, 0);
    EXPECT_EQ(krt.allocate(), 0);
    int peer = daemon.Next();
    ASSERT_GE(peer, 0);
    EXPECT_TRUE(ClosedByClient(peer));
  }
}

TEST(KrtOpen, NoDaemonOrAForeignOneIsRefused) {
  KRT krt;
  testing::internal::CaptureStderr();
  EXPECT_EQ(krt.Open(6120), -1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("KRT::Open() : could not connect to internal socket: ", 0), 0u) << err;

  // A "daemon" of another user made the socket file first.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
    int fd = ListenAt(6121);
    char byte = fd >= 0 ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) _exit(1);
    int peer = accept(fd, nullptr, nullptr);
    std::string hello = CommandBytes(KRT_ACCEPTED);
    if (peer >= 0 && write(peer, hello.data(), hello.size()) < 0) _exit(1);
    sleep(2);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  if (getuid() != 0 || byte != 'y') {
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    GTEST_SKIP() << "needs root to play another user";
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(krt.Open(6121), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KRT::Open() : krt socket belongs to another user\n");
  EXPECT_EQ(krt.groups, 0);
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  unlink(SocketPath(6121).c_str());
  close(ready[0]);
  close(ready[1]);
}

TEST(KrtJoinGroup, SendsTheLogOnCommandAndRecord) {
  Session s(6130);
  ASSERT_TRUE(s.Connect());
  ASSERT_EQ(s.krt.JoinGroup(s.sock, "224.2.2.2", 6543, 15, 128000, 'A', true, true, false), 1);
  std::string sent = Take(s.peer, 88);

  std::string expected(88, '\0');
  auto word = [&](size_t offset, int32_t v) { std::memcpy(&expected[offset], &v, 4); };
  // Command: opcode 0 and nothing else.
  std::memcpy(&expected[24], "224.2.2.2", 9);
  word(24 + 16, 6543);
  expected[24 + 20] = 15;
  expected[24 + 44] = 'A';
  word(24 + 48, 1);
  word(24 + 52, 1);
  word(24 + 56, 0);
  word(24 + 60, 128000);
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(s.krt.loggedOn[s.krt.position(s.sock)], 1);
}

TEST(KrtClose, LeavesThenClosesAndReadsTheConfirmation) {
  Session s(6140);
  ASSERT_TRUE(s.Connect());
  ASSERT_TRUE(s.LogOn());
  // The confirmation waits in the socket before the client asks for it.
  Put(s.peer, CommandBytes(KRT_CLOSE_CONF));
  EXPECT_EQ(s.krt.Close(s.sock), 1);
  std::string sent = Drain(s.peer);
  ASSERT_EQ(sent.size(), 48u);
  EXPECT_EQ(OpcodeAt(sent, 0), KRT_LEAVE);
  EXPECT_EQ(OpcodeAt(sent, 24), KRT_CLOSE);
  EXPECT_EQ(s.krt.position(s.sock), -1);
  EXPECT_EQ(s.krt.groups, 0);
}

// A partial indication at the close: the rest of it is no confirmation.
// When the rest is there, it is read and dropped and the confirmation read
// after it; the rest that has not come may never come, so then the close
// gives up at once, after the leave and close commands have gone out.
TEST(KrtClose, APartialIndicationIsFinishedOnlyWhenItsRestIsThere) {
  struct Case {
    const char* what;
    int port;
    bool rest_there;
    int result;
    const char* said;
  };
  const Case cases[] = {
      {"the rest and the confirmation there", 6145, true, 1, ""},
      {"nothing more there", 6147, false, 0,
       "KRT::Close() : an indication is incomplete: no confirmation is read\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s(c.port);
    ASSERT_TRUE(s.Connect());
    ASSERT_TRUE(s.LogOn());
    std::string unit = CommandBytes(KRT_DATA, 1, 40) + std::string(40, 'z');
    Put(s.peer, unit.substr(0, 30));
    EXPECT_EQ(s.krt.ServiceInd(s.sock).ServiceType, IND_NOTHING);
    if (c.rest_there) Put(s.peer, unit.substr(30) + CommandBytes(KRT_CLOSE_CONF));
    testing::internal::CaptureStderr();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(s.krt.Close(s.sock), c.result);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 200);
    EXPECT_EQ(s.krt.position(s.sock), c.result ? -1 : 0);
    std::string sent = Take(s.peer, 48);
    ASSERT_EQ(sent.size(), 48u);
    EXPECT_EQ(OpcodeAt(sent, 0), KRT_LEAVE);
    EXPECT_EQ(OpcodeAt(sent, 24), KRT_CLOSE);
  }
}

TEST(KrtClose, NoConfirmationIsABoundedReadFailure) {
  Session s(6150);
  ASSERT_TRUE(s.Connect());
  testing::internal::CaptureStderr();
  EXPECT_EQ(s.krt.Close(s.sock), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "KRT::Close() : could not read krt socket: Connection timed out\n");
  EXPECT_EQ(s.krt.position(s.sock), 0) << "the socket stays open";
}

TEST(KrtServiceInd, DataIndicationsLandInTheReceiveBuffer) {
  Session s(6160);
  ASSERT_TRUE(s.Connect());
  std::string first(40, '\0');
  for (int i = 0; i < 40; ++i) first[i] = static_cast<char>(i + 1);
  Put(s.peer, CommandBytes(KRT_DATA, 9, 40, 0x0100007f) + first);
  Put(s.peer, CommandBytes(KRT_DATA, 10, 3) + "xyz");

  Indication ind = s.krt.ServiceInd(s.sock);
  EXPECT_EQ(ind.ServiceType, IND_DATA);
  EXPECT_EQ(ind.Len, 40);
  EXPECT_EQ(ind.Addr, s.krt.recv_buf);
  EXPECT_EQ(ind.Id, 9u);
  EXPECT_EQ(ind.senderIPAddr, 0x0100007fu);
  EXPECT_EQ(std::string(ind.Addr, 40), first);

  ind = s.krt.ServiceInd(s.sock);
  EXPECT_EQ(ind.Len, 3);
  EXPECT_EQ(std::string(s.krt.recv_buf, 4), std::string("xyz") + '\x04');
}

// While the caller still reads the unit in the receive buffer (a main loop
// nested in its dispatch), the next unit is read without touching it.
TEST(KrtServiceInd, AUnitReadWhileTheBufferIsLentLeavesTheLentOneAlone) {
  Session s(6162);
  ASSERT_TRUE(s.Connect());
  Put(s.peer, CommandBytes(KRT_DATA, 1, 4) + "abcd");
  Put(s.peer, CommandBytes(KRT_DATA, 2, 4) + "wxyz");
  Put(s.peer, CommandBytes(KRT_DATA, 3, 4) + "1234");
  Indication outer = s.krt.ServiceInd(s.sock);
  ASSERT_EQ(outer.Len, 4);
  s.krt.lent = true;
  Indication nested = s.krt.ServiceInd(s.sock);
  EXPECT_EQ(nested.ServiceType, IND_DATA);
  ASSERT_EQ(nested.Len, 4);
  EXPECT_EQ(std::string(nested.Addr, 4), "wxyz");
  EXPECT_EQ(std::string(outer.Addr, 4), "abcd");
  s.krt.lent = false;
  Indication after = s.krt.ServiceInd(s.sock);
  EXPECT_EQ(after.Addr, s.krt.recv_buf);
  EXPECT_EQ(std::string(after.Addr, 4), "1234");
}

TEST(KrtServiceInd, OtherIndicationsGiveTheirTypes) {
  Session s(6165);
  ASSERT_TRUE(s.Connect());
  const struct {
    int opcode, type;
    bool data;
  } cases[] = {{9, 7, false}, {11, 8, true}, {12, 9, true}, {15, 10, false}, {16, 12, false}};
  for (const auto& c : cases) {
    Put(s.peer, CommandBytes(c.opcode, 33, c.data ? 2 : 0) + (c.data ? "ok" : ""));
    Indication ind = s.krt.ServiceInd(s.sock);
    EXPECT_EQ(ind.ServiceType, c.type) << c.opcode;
    EXPECT_EQ(ind.Id, c.opcode == 16 ? 0u : 33u) << c.opcode;
    EXPECT_EQ(ind.Len, c.data ? 2 : 0) << c.opcode;
  }
}

// A unit that the client cannot take is skipped whole: the next one is read
// from its start.
TEST(KrtServiceInd, UnusableCommandsKeepTheStreamInStep) {
  Session s(6170);
  ASSERT_TRUE(s.Connect());
  const struct {
    std::string bytes;
    std::string out, err;
  } cases[] = {
      {CommandBytes(7, 2, 0), "(7,2,0)\n", "KRT::ServiceInd() : unknown opcode\n"},
      {CommandBytes(42, 5, 6) + "abcdef", "(42,5,6)\n", "KRT::ServiceInd() : unknown opcode\n"},
      {CommandBytes(KRT_DATA, 1, 20000) + std::string(20000, 'q'), "",
       "KRT::ServiceInd() : data size 20000 does not fit the receive buffer\n"},
  };
  for (const auto& c : cases) {
    Put(s.peer, c.bytes);
    Put(s.peer, CommandBytes(KRT_DATA, 77, 4) + "next");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Indication ind = s.krt.ServiceInd(s.sock);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(ind.ServiceType, IND_NOTHING);
    EXPECT_EQ(ind.Addr, nullptr);

    ind = s.krt.ServiceInd(s.sock);
    EXPECT_EQ(ind.ServiceType, IND_DATA) << c.err;
    EXPECT_EQ(ind.Id, 77u);
    EXPECT_EQ(std::string(ind.Addr, ind.Len), "next");
  }
}

// Time one call of ServiceInd takes, in milliseconds.
template <typename Call>
long long Timed(Call call) {
  auto start = std::chrono::steady_clock::now();
  call();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}

// A daemon that ends its stream in the middle of an indication: the part
// waits without blocking, and the end is reported once when it comes.
TEST(KrtServiceInd, EndOfStreamInsideACommandOrItsDataLosesTheStream) {
  const std::string cases[] = {
      CommandBytes(KRT_DATA, 1, 40).substr(0, 10),
      CommandBytes(KRT_DATA, 1, 40) + std::string(20, 'p'),
  };
  int port = 6180;
  for (const std::string& bytes : cases) {
    Session s(++port);
    ASSERT_TRUE(s.Connect());
    Put(s.peer, bytes);
    Indication ind;
    EXPECT_LT(Timed([&] { ind = s.krt.ServiceInd(s.sock); }), 100);
    EXPECT_EQ(ind.ServiceType, IND_NOTHING);
    shutdown(s.peer, SHUT_WR);
    EXPECT_FALSE(s.krt.StreamLost(s.sock));
    testing::internal::CaptureStderr();
    ind = s.krt.ServiceInd(s.sock);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "KRT::ServiceInd() : could not read krt socket: Connection reset by peer\n");
    EXPECT_EQ(ind.ServiceType, IND_NOTHING);
    EXPECT_EQ(ind.Len, 0);
    EXPECT_TRUE(s.krt.StreamLost(s.sock));
    testing::internal::CaptureStderr();
    s.krt.ServiceInd(s.sock);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "reported once";
    s.krt.Abandon(s.sock);
    EXPECT_EQ(s.krt.position(s.sock), -1);
    EXPECT_EQ(s.krt.groups, 0);
  }
}

// An indication that arrives in pieces: each call returns at once with
// nothing until the last piece, and two connections keep their pieces apart.
TEST(KrtServiceInd, APartialIndicationWaitsWithoutBlockingAndCompletesLater) {
  FakeDaemon daemon(6185);
  KRT krt;
  int socks[2], peers[2];
  for (int i = 0; i < 2; ++i) {
    socks[i] = krt.Open(6185);
    peers[i] = daemon.Next();
    ASSERT_TRUE(socks[i] >= 0 && peers[i] >= 0);
  }
  std::string units[2] = {CommandBytes(KRT_DATA, 1, 40, 7) + std::string(40, 'a'),
                          CommandBytes(KRT_IND_11, 2, 30, 8) + std::string(30, 'b')};
  // Cut inside the command, at its end, and inside the data.
  for (size_t cut : {10u, 24u, 44u}) {
    Put(peers[0], units[0].substr(0, cut));
    Put(peers[1], units[1].substr(0, cut - 2));
    for (int i = 0; i < 2; ++i) {
      Indication ind;
      EXPECT_LT(Timed([&] { ind = krt.ServiceInd(socks[i]); }), 100) << cut;
      EXPECT_EQ(ind.ServiceType, IND_NOTHING) << cut;
      int left = krt.PartialWaitLeftMs(socks[i]);
      EXPECT_TRUE(left > 0 && left <= kPartialIndicationMs) << left;
    }
    Put(peers[1], units[1].substr(cut - 2));
    Indication ind = krt.ServiceInd(socks[1]);
    EXPECT_EQ(ind.ServiceType, 8);
    EXPECT_EQ(ind.senderIPAddr, 8u);
    EXPECT_EQ(std::string(ind.Addr, ind.Len), std::string(30, 'b')) << cut;
    EXPECT_EQ(krt.PartialWaitLeftMs(socks[1]), -1);
    Put(peers[0], units[0].substr(cut));
    ind = krt.ServiceInd(socks[0]);
    EXPECT_EQ(ind.ServiceType, IND_DATA);
    EXPECT_EQ(ind.Id, 1u);
    EXPECT_EQ(std::string(ind.Addr, ind.Len), std::string(40, 'a')) << cut;
    EXPECT_FALSE(krt.StreamLost(socks[0]));
  }

  // An unknown command is reported when its command is whole; its data,
  // coming later, is dropped without blocking.
  Put(peers[0], CommandBytes(42, 5, 6) + "abc");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Indication ind;
  EXPECT_LT(Timed([&] { ind = krt.ServiceInd(socks[0]); }), 100);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "(42,5,6)\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "KRT::ServiceInd() : unknown opcode\n");
  Put(peers[0], "def" + CommandBytes(KRT_DATA, 6, 4) + "next");
  EXPECT_EQ(krt.ServiceInd(socks[0]).ServiceType, IND_NOTHING);
  ind = krt.ServiceInd(socks[0]);
  EXPECT_EQ(std::string(ind.Addr, ind.Len), "next");
}

// What a run of ServiceInd calls hands out, until nothing whole is left:
// each indication as its type, id and data.
std::string TakeAll(Session& s) {
  std::string seen;
  for (int calls = 0; calls < 1000; ++calls) {
    Indication ind = s.krt.ServiceInd(s.sock);
    if (ind.ServiceType == IND_NOTHING) {
      if (s.krt.StreamLost(s.sock)) return seen + "lost;";
      if (!s.krt.WholeWaiting(s.sock)) return seen;
      continue;  // one that was dropped
    }
    seen += std::to_string(ind.ServiceType) + "/" + std::to_string(ind.Id) + ":" +
            std::string(ind.Addr ? ind.Addr : "", static_cast<size_t>(ind.Len)) + ";";
  }
  return seen + "endless;";
}

// "" when the two are the same, else where they part, with a little of each.
std::string Difference(const std::string& seen, const std::string& expected) {
  if (seen == expected) return "";
  size_t at = 0;
  while (at < seen.size() && at < expected.size() && seen[at] == expected[at]) ++at;
  size_t from = at > 20 ? at - 20 : 0;
  return "at " + std::to_string(at) + ": seen \"" + seen.substr(from, 60) + "\", expected \"" +
         expected.substr(from, 60) + "\"";
}

// Indications of every kind and size, as one stream, with what the client
// hands out of it.
struct MixedStream {
  std::string bytes, expected;
  MixedStream() {
    auto add = [&](int opcode, uint32_t id, const std::string& data, const char* type) {
      bytes += CommandBytes(opcode, id, static_cast<int>(data.size())) + data;
      if (type) expected += std::string(type) + "/" + std::to_string(id) + ":" + data + ";";
    };
    add(KRT_DATA, 1, std::string(40, 'a'), "3");
    add(KRT_IND_9, 2, "", "7");
    add(KRT_DATA, 3, "xyz", "3");
    add(42, 4, "dropped", nullptr);
    add(KRT_IND_11, 5, "ok", "8");
    add(KRT_DATA, 6, std::string(kKrtMaxData + 1, 'q'), nullptr);
    add(KRT_IND_16, 0, "", "12");
    add(KRT_DATA, 7, std::string(kKrtMaxData, 'm'), "3");
    add(KRT_DATA, 8, "", "3");
  }
};

// The stream cut into two pieces at every byte, each piece sent when the
// client has taken all it could of the one before: whatever the cut, the
// same indications in the same order, nothing lost and nothing doubled.
TEST(KrtServiceInd, AStreamCutAnywhereGivesTheSameIndications) {
  Session s(6175);
  ASSERT_TRUE(s.Connect());
  const MixedStream stream;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  std::string wrong;
  for (size_t cut = 1; cut < stream.bytes.size() && wrong.empty(); ++cut) {
    Put(s.peer, stream.bytes.substr(0, cut));
    std::string seen = TakeAll(s);
    Put(s.peer, stream.bytes.substr(cut));
    seen += TakeAll(s);
    if (seen != stream.expected)
      wrong = "cut at " + std::to_string(cut) + ", " + Difference(seen, stream.expected);
  }
  // A byte at a time: every cut at once.
  std::string seen;
  for (char byte : stream.bytes) {
    Put(s.peer, std::string(1, byte));
    seen += TakeAll(s);
  }
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(wrong, "");
  EXPECT_EQ(Difference(seen, stream.expected), "") << "a byte at a time";
  EXPECT_FALSE(s.krt.StreamLost(s.sock));
}

// Many indications sent at once are received at once, the socket emptied
// by the first call, and handed out one by one in order.
TEST(KrtServiceInd, ManyIndicationsComeWithOneReceive) {
  Session s(6176);
  ASSERT_TRUE(s.Connect());
  std::string bytes, expected;
  for (uint32_t id = 1; id <= 900; ++id) {
    std::string data(static_cast<size_t>(id % 50), static_cast<char>('a' + id % 26));
    bytes += CommandBytes(KRT_DATA, id, static_cast<int>(data.size())) + data;
    expected += "3/" + std::to_string(id) + ":" + data + ";";
  }
  ASSERT_LT(bytes.size(), static_cast<size_t>(kKrtReadBuffer));
  Put(s.peer, bytes);
  Indication first = s.krt.ServiceInd(s.sock);
  ASSERT_EQ(first.ServiceType, IND_DATA);
  char byte;
  EXPECT_EQ(recv(s.sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT), -1) << "the socket still holds bytes";
  EXPECT_TRUE(s.krt.WholeWaiting(s.sock));
  std::string seen = "3/1:" + std::string(first.Addr, first.Len) + ";";
  seen += TakeAll(s);
  EXPECT_EQ(Difference(seen, expected), "");
  EXPECT_FALSE(s.krt.WholeWaiting(s.sock));
}

// A long stream of every size, written as fast as the socket takes it, so
// that receives end anywhere and what the buffer keeps of an indication
// moves to its front again and again.
TEST(KrtServiceInd, ALongStreamOfEverySizeComesWholeAndInOrder) {
  Session s(6177);
  ASSERT_TRUE(s.Connect());
  std::mt19937 random(29);
  std::string bytes, expected;
  for (uint32_t id = 1; id <= 3000; ++id) {
    size_t size = id % 100 == 0 ? kKrtMaxData - random() % 100 : random() % 300;
    std::string data(size, static_cast<char>('a' + random() % 26));
    bytes += CommandBytes(KRT_DATA, id, static_cast<int>(size)) + data;
    expected += "3/" + std::to_string(id) + ":" + data + ";";
  }
  ASSERT_EQ(fcntl(s.peer, F_SETFL, O_NONBLOCK), 0);
  std::string seen;
  size_t at = 0;
  while (at < bytes.size() && seen.size() <= expected.size()) {
    ssize_t put = send(s.peer, bytes.data() + at, std::min<size_t>(bytes.size() - at, 7777),
                       MSG_NOSIGNAL);
    if (put > 0) at += static_cast<size_t>(put);
    seen += TakeAll(s);
  }
  seen += TakeAll(s);
  EXPECT_EQ(Difference(seen, expected), "");
}

// 24 bytes of noise, as a daemon gone wrong might send them.
std::string Noise() {
  std::mt19937 random(14);
  std::string bytes(24, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Commands no daemon sends: nothing after them can be trusted, so the
// stream is lost at once, with one line, and the daemon's end is shut.
TEST(KrtServiceInd, ImpossibleCommandsLoseTheStreamAtOnce) {
  Command noise;
  std::memcpy(&noise, Noise().data(), sizeof noise);
  ASSERT_TRUE(noise.size < 0 || noise.size > kKrtMaxData) << "a noise that makes no command";
  const struct {
    std::string bytes;
    std::string err;
  } cases[] = {
      {CommandBytes(0x41414141, 0x41414141, 0x41414141),
       "KRT::ServiceInd() : (1094795585,1094795585,1094795585) cannot be a command: the stream "
       "is lost\n"},
      {CommandBytes(7, 2, -1), "KRT::ServiceInd() : (7,2,-1) cannot be a command: the stream is "
                               "lost\n"},
      {CommandBytes(KRT_DATA, 1, -5), "KRT::ServiceInd() : (3,1,-5) cannot be a command: the "
                                      "stream is lost\n"},
      {Noise(), "KRT::ServiceInd() : (" + std::to_string(noise.opcode) + "," +
                    std::to_string(noise.id) + "," + std::to_string(noise.size) +
                    ") cannot be a command: the stream is lost\n"},
  };
  int port = 6186;
  for (const auto& c : cases) {
    Session s(++port);
    ASSERT_TRUE(s.Connect());
    Put(s.peer, c.bytes);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Indication ind;
    EXPECT_LT(Timed([&] { ind = s.krt.ServiceInd(s.sock); }), 100);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(ind.ServiceType, IND_NOTHING);
    EXPECT_TRUE(s.krt.StreamLost(s.sock));
    EXPECT_EQ(s.krt.PartialWaitLeftMs(s.sock), -1);
    EXPECT_TRUE(ClosedByClient(s.peer));
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.krt.ServiceInd(s.sock).ServiceType, IND_NOTHING);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

// An indication that stops coming, however large it said it was, is lost
// once it is overdue; until then every call returns at once.
TEST(KrtServiceInd, AnIndicationThatStopsIsLostWhenOverdue) {
  const struct {
    std::string bytes;
    std::string first_err;
  } cases[] = {
      {CommandBytes(KRT_DATA, 1, 1000000000),
       "KRT::ServiceInd() : data size 1000000000 does not fit the receive buffer\n"},
      // The largest size a word holds: added to the command's own size, it
      // would overflow.
      {CommandBytes(KRT_DATA, 1, 2147483647),
       "KRT::ServiceInd() : data size 2147483647 does not fit the receive buffer\n"},
      {CommandBytes(KRT_DATA, 1, 20000) + std::string(5000, 'x'),
       "KRT::ServiceInd() : data size 20000 does not fit the receive buffer\n"},
      {CommandBytes(KRT_DATA, 1, 40) + std::string(20, 'p'), ""},
      {CommandBytes(KRT_DATA, 1, 40).substr(0, 10), ""},
  };
  std::vector<std::unique_ptr<Session>> sessions;
  int port = 6191;
  for (const auto& c : cases) {
    sessions.push_back(std::make_unique<Session>(++port));
    Session& s = *sessions.back();
    ASSERT_TRUE(s.Connect());
    Put(s.peer, c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_LT(Timed([&] { s.krt.ServiceInd(s.sock); }), 100);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.first_err);
    EXPECT_FALSE(s.krt.StreamLost(s.sock));
    // Asking again early changes nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(s.krt.ServiceInd(s.sock).ServiceType, IND_NOTHING);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_GT(s.krt.PartialWaitLeftMs(s.sock), kPartialIndicationMs - 1000);
  }
  // Meanwhile another daemon sends its indication a byte every 250 ms: slow,
  // not stopped, so the bound counts from its last byte and it is never lost.
  Session slow(6199);
  ASSERT_TRUE(slow.Connect());
  const std::string trickled = CommandBytes(KRT_DATA, 4, 40) + std::string(40, 't');
  size_t sent = 0;
  for (int waited = 0; waited <= kPartialIndicationMs; waited += 250, ++sent) {
    Put(slow.peer, trickled.substr(sent, 1));
    EXPECT_EQ(slow.krt.ServiceInd(slow.sock).ServiceType, IND_NOTHING);
    ASSERT_FALSE(slow.krt.StreamLost(slow.sock)) << "lost " << waited << " ms after its first byte";
    EXPECT_GT(slow.krt.PartialWaitLeftMs(slow.sock), kPartialIndicationMs - 200);
    usleep(250000);
  }
  EXPECT_EQ(slow.krt.ServiceInd(slow.sock).ServiceType, IND_NOTHING);
  EXPECT_FALSE(slow.krt.StreamLost(slow.sock)) << "lost while a byte came 250 ms ago";
  Put(slow.peer, trickled.substr(sent));
  Indication whole = slow.krt.ServiceInd(slow.sock);
  EXPECT_EQ(whole.ServiceType, IND_DATA);
  EXPECT_EQ(std::string(whole.Addr, whole.Len), std::string(40, 't'));
  for (auto& s : sessions) {
    EXPECT_EQ(s->krt.PartialWaitLeftMs(s->sock), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(s->krt.ServiceInd(s->sock).ServiceType, IND_NOTHING);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "KRT::ServiceInd() : the daemon stopped inside an indication: its stream is lost\n");
    EXPECT_TRUE(s->krt.StreamLost(s->sock));
    EXPECT_TRUE(ClosedByClient(s->peer));
  }
}

TEST(KrtSend, TheSendersWriteTheirCommands) {
  Session s(6190);
  ASSERT_TRUE(s.Connect());
  EXPECT_EQ(s.krt.Send(s.sock, "abc", 3), 1);
  EXPECT_EQ(s.krt.DelayedADUResponsePossible(s.sock, 77), 1);
  int slot = s.krt.position(s.sock);
  EXPECT_EQ(s.krt.WriteKRT(slot, 5, "zz", 2), -1) << "not a client opcode";
  EXPECT_EQ(s.krt.WriteKRT(slot, KRT_DELAYED_RESPONSE, "zz", 2), 26);
  std::string sent = Take(s.peer, 27 + 24 + 26);
  ASSERT_EQ(sent.size(), 77u);
  Command c;
  std::memcpy(&c, sent.data(), sizeof c);
  EXPECT_EQ(c.opcode, KRT_SEND);
  EXPECT_EQ(c.size, 3);
  EXPECT_EQ(sent.substr(24, 3), "abc");
  std::memcpy(&c, sent.data() + 27, sizeof c);
  EXPECT_EQ(c.opcode, KRT_DELAYED_POSSIBLE);
  EXPECT_EQ(c.id, 77u);
  EXPECT_EQ(c.size, 0);
  EXPECT_EQ(OpcodeAt(sent, 51), KRT_DELAYED_RESPONSE);
  EXPECT_EQ(sent.substr(75), "zz");
}

TEST(KrtSend, UnknownSocketsAreReportedByEachOperation) {
  KRT krt;
  const int bad = 1234;
  const struct {
    std::function<int()> call;
    const char* message;
  } cases[] = {
      {[&] { return krt.JoinGroup(bad, "224.2.2.2", 1, 1, 1, 'A', 1, 1, 0); },
       "KRT::JoinGroup() : BAD_SOCKET_DESC\n"},
      {[&] { return krt.Send(bad, "a", 1); }, "KRT::Send() : BAD_SOCKET_DESC\n"},
      {[&] { return krt.SendDelayedADURequest(bad, "a", 1); },
       "KRT::SendDelayedADURequest() : BAD_SOCKET_DESC\n"},
      {[&] { return krt.SendDelayedADUResponse(bad, "a", 1); },
       "KRT::SendDelayedADUResponse() : BAD_SOCKET_DESC\n"},
      {[&] { return krt.DelayedADUResponseNotPossible(bad, 1); },
       "KRT::DelayedADUResponseNotPossible() : BAD_SOCKET_DESC\n"},
      {[&] { return krt.LeaveGroup(bad); }, "KRT::LeaveGroup() : BAD_SOCKET_DESC\n"},
      {[&] { return krt.Close(bad); }, "KRT::Close() : BAD_SOCKET_DESC\n"},
      {[&] { return krt.ServiceInd(bad).ServiceType == IND_NOTHING ? 0 : 1; },
       "KRT::ServiceInd() : BAD_SOCKET_DESC\n"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
  }
}

TEST(KrtSend, WritesToAVanishedDaemonFailWithoutSigpipe) {
  Session s(6195);
  ASSERT_TRUE(s.Connect());
  ASSERT_TRUE(s.LogOn());
  shutdown(s.peer, SHUT_RDWR);
  testing::internal::CaptureStderr();
  EXPECT_EQ(s.krt.LeaveGroup(s.sock), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("KRT::WriteKRT() : com write failed: Broken pipe\n"), std::string::npos);
  EXPECT_NE(err.find("KRT::LeaveGroup() : could not write to krt\n"), std::string::npos);
  EXPECT_EQ(s.krt.loggedOn[s.krt.position(s.sock)], 1) << "the flag stays";
}

// A fault in a process with a logged-on connection tells the daemon and then
// really ends the process with the fault's signal.
TEST(KrtExitHandler, AFaultLeavesTheGroupAndEndsTheProgram) {
  FakeDaemon daemon(6200);
  std::string dir = MakeTempDir("exithandler");
  std::string err_path = dir + "/stderr";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    static KRT krt;  // installs the handler
    int sock = krt.Open(6200);
    if (sock < 0 || !krt.JoinGroup(sock, "224.2.2.2", 6543, 15, 128000, 'A', 1, 1, 0)) _exit(3);
    raise(SIGSEGV);
    _exit(4);
  }
  int peer = daemon.Next();
  ASSERT_GE(peer, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_EQ(ReadFile(err_path), "ExitHandler() : fatal Error, krt has been informed\n");
  std::string sent = Drain(peer);
  ASSERT_EQ(sent.size(), 88u + 24u);
  EXPECT_EQ(OpcodeAt(sent, 0), KRT_LOGON);
  EXPECT_EQ(OpcodeAt(sent, 88), KRT_LEAVE);
}

TEST(KrtServiceAvailable, TellsWhetherTheSocketFileExists) {
  EXPECT_FALSE(KRT::ServiceAvailable(6210));
  WriteFile(SocketPath(6210), "");
  EXPECT_TRUE(KRT::ServiceAvailable(6210));
  unlink(SocketPath(6210).c_str());
}

}  // namespace
