// The group session in this process, with the daemon stand-in that it
// starts and the test sender: data units through the daemon, telepointer
// datagrams on the group port + 2.
#include <gtest/gtest.h>

#include <linux/sock_diag.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "document/TavoPageList.h"
#include "krt/KRT.h"
#include "receiver/AppShell.h"
#include "receiver/DaemonControl.h"
#include "receiver/DispatchHandlers.h"
#include "receiver/Globals.h"
#include "receiver/GroupSession.h"
#include "tests/harness/Child.h"
#include "tests/harness/DaemonLog.h"
#include "tests/harness/InProcessShell.h"
#include "tests/harness/PrivateTmp.h"
#include "tools/wbsend/DataUnit.h"
#include "tools/wbsend/GroupSender.h"

namespace {

const bool kPrivateTmp = EnterPrivateTmp();
constexpr const char* kGroup = "224.3.3.3";
constexpr int kPort = 7300;

bool Readable(int fd, int timeout_ms = 5000) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeout_ms) == 1;
}

DataUnit FilledRectUnit(int number) {
  DataUnit unit(68);
  unit.Header(3, number, 2, 1).Float(36, 0.25f).Float(40, 0.5f).Float(44, 0.75f).Float(48, 1.0f);
  return unit.Word(52, 4).Word(64, 4);
}

std::string Bytes(const DataUnit& unit) {
  return std::string(unit.bytes().begin(), unit.bytes().end());
}

class GroupSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new std::string(MakeTempDir("session"));
    log_ = new std::string(*dir_ + "/krt.log");
    setenv("KRT_LOG", log_->c_str(), 1);
    std::string tools = KrtStandIn();
    AddToPath(tools.substr(0, tools.rfind('/')).c_str());
    session_ = new GroupSession(kGroup, kPort, 1, 5000);
    session_->Open();
    ASSERT_TRUE(WaitForDaemonLog(*log_, "joined", 5000));
    ASSERT_TRUE(sender_.Open(kGroup, kPort, 1)) << sender_.error();
  }
  static void TearDownTestSuite() {
    session_->Close();
    StopLoggedDaemons(*log_);
  }

  // The next data unit that the session reads, or "" when none comes or
  // another indication does. An indication can come in pieces: while what
  // was read is not whole, the rest is waited for. The client receives many
  // at a time: the socket is waited for only when none is whole in its
  // buffer.
  std::string NextUnit() {
    do {
      if (!TheKRT.WholeWaiting(session_->daemonSocket) && !Readable(session_->daemonSocket))
        return "";
      if (session_->ReadIndication())
        return std::string(session_->lastData, static_cast<size_t>(session_->lastLength));
    } while (!session_->tookIndication);
    return "";
  }

  static GroupSession* session_;
  static GroupSender sender_;
  static std::string* dir_;
  static std::string* log_;
};

GroupSession* GroupSessionTest::session_ = nullptr;
GroupSender GroupSessionTest::sender_;
std::string* GroupSessionTest::dir_ = nullptr;
std::string* GroupSessionTest::log_ = nullptr;

TEST_F(GroupSessionTest, TheDaemonLogsOnWithTheSessionsValues) {
  EXPECT_TRUE(WaitForDaemonLog(*log_, "logon 224.3.3.3 7300 1 A 1 1 0 128000", 0));
  EXPECT_GT(DaemonPid, 0);
  EXPECT_EQ(session_->daemonPort, 5000);
}

TEST_F(GroupSessionTest, DataUnitsArriveWholeAndInOrder) {
  for (int i = 1; i <= 50; ++i) ASSERT_TRUE(sender_.SendUnit(FilledRectUnit(i).bytes()));
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(NextUnit(), Bytes(FilledRectUnit(i))) << i;
}

// Units that come while the daemon is not scheduled wait in its group
// socket, far more of them than the system's default buffer holds, and
// reach the client whole and in order, a socket buffer's worth at a time.
TEST_F(GroupSessionTest, ABurstWhileTheDaemonIsStoppedArrivesWhole) {
  constexpr int kBurst = 3000;
  ASSERT_GT(DaemonPid, 0);
  ASSERT_EQ(kill(DaemonPid, SIGSTOP), 0);
  bool sent = true;
  for (int i = 1; i <= kBurst && sent; ++i) sent = sender_.SendUnit(FilledRectUnit(i).bytes());
  ASSERT_EQ(kill(DaemonPid, SIGCONT), 0);
  ASSERT_TRUE(sent);
  for (int i = 1; i <= kBurst; ++i) ASSERT_EQ(NextUnit(), Bytes(FilledRectUnit(i))) << i;
}

TEST_F(GroupSessionTest, UnitsTooLargeForTheClientAreDroppedByTheDaemon) {
  ASSERT_TRUE(sender_.SendUnit(DataUnit(12000).Header(3, 1, 2, 1).bytes()));
  ASSERT_TRUE(sender_.SendUnit(FilledRectUnit(7).bytes()));
  EXPECT_EQ(NextUnit(), Bytes(FilledRectUnit(7)));
  EXPECT_TRUE(WaitForDaemonLog(*log_, "drop 12000", 0));
}

TEST_F(GroupSessionTest, TelepointerDatagramsArriveOnThePortPlusTwo) {
  EXPECT_EQ(session_->ReceiveDatagram(), 0) << "nothing waiting is no failure";
  DataUnit pointer(44);
  pointer.Header(3, 0, 42, 1).Float(36, 0.5f).Float(40, 0.25f);
  ASSERT_TRUE(sender_.SendPointer(pointer.bytes()));
  ASSERT_TRUE(Readable(session_->multicastSocket));
  ASSERT_EQ(session_->ReceiveDatagram(), 1);
  EXPECT_EQ(std::string(session_->datagram, static_cast<size_t>(session_->lastLength)),
            Bytes(pointer));

  ASSERT_TRUE(sender_.SendPointer({}));
  ASSERT_TRUE(Readable(session_->multicastSocket));
  EXPECT_EQ(session_->ReceiveDatagram(), 0) << "an empty datagram is not handed on";
}

TEST_F(GroupSessionTest, TheSenderPlaysAScript) {
  std::string script = *dir_ + "/script";
  WriteFile(script,
            "# a rectangle, a pause, the pointer\n"
            "unit 68 w12=3 w20=9 w24=2 w32=1 f36=0.25 f40=0.5 f44=0.75 f48=1 w52=4 w64=4\n"
            "sleep 10\n"
            "pointer 44 w12=3 w24=42 w32=1 f36=0.5 f40=0.25\n"
            "unit 56 w12=1 s24.32=\"my doc.tvd\"\n");
  ChildProcess wbsend;
  std::string tools = KrtStandIn();
  std::string program = tools.substr(0, tools.rfind("/krt/")) + "/wbsend/wbsend";
  ASSERT_TRUE(wbsend.Start({program, "-g", kGroup, "-p", std::to_string(kPort), script}, *dir_));
  ASSERT_EQ(wbsend.Wait(10000), 0) << wbsend.Stderr();

  EXPECT_EQ(NextUnit(), Bytes(FilledRectUnit(9)));
  DataUnit document(56);
  document.Word(12, 1).String(24, 32, "my doc.tvd");
  EXPECT_EQ(NextUnit(), Bytes(document));
  ASSERT_TRUE(Readable(session_->multicastSocket));
  ASSERT_EQ(session_->ReceiveDatagram(), 1);
  EXPECT_EQ(session_->lastLength, 44);
}

std::vector<int>& Dispatched() {
  static std::vector<int> numbers;
  return numbers;
}

void RecordRect(TavoPageList*, int, int n, int, int, int, int, int) { Dispatched().push_back(n); }

// Waits until the daemon's socket holds at least bytes bytes.
bool Holds(int fd, int bytes) {
  for (int i = 0; i < 500; ++i) {
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) == 0 && waiting >= bytes) return true;
    usleep(10000);
  }
  return false;
}

// The memory that the datagrams queued on a socket take in the kernel.
uint32_t QueuedMemory(int fd) {
  uint32_t info[SK_MEMINFO_VARS] = {};
  socklen_t size = sizeof info;
  if (getsockopt(fd, SOL_SOCKET, SO_MEMINFO, info, &size) != 0) return 0;
  return info[SK_MEMINFO_RMEM_ALLOC];
}

// Whether `count` datagrams are queued on the socket, within 5 s, each
// taking the memory that `one`, the first of them, took alone.
bool HoldsDatagrams(int fd, uint32_t one, int count) {
  for (int i = 0; i < 5000; ++i) {
    if (one && QueuedMemory(fd) >= one * static_cast<uint32_t>(count)) return true;
    usleep(1000);
  }
  return false;
}

// For its lifetime the session is the receiver's, with a fresh document
// and only the filled-rectangle handler, which the test gives.
class SessionInPlace {
 public:
  SessionInPlace(GroupSession* session, decltype(DispatchHandlers::CreateFilledRect) rect)
      : handlers_(TheDispatchHandlers), document_(TheDocument), session_(TheGroupSession) {
    TheDispatchHandlers = DispatchHandlers{};
    TheDispatchHandlers.CreateFilledRect = rect;
    TheDocument = new TavoPageList;
    TheGroupSession = session;
  }
  ~SessionInPlace() {
    delete TheDocument;
    TheDocument = document_;
    TheGroupSession = session_;
    TheDispatchHandlers = handlers_;
  }
  SessionInPlace(const SessionInPlace&) = delete;
  SessionInPlace& operator=(const SessionInPlace&) = delete;

 private:
  DispatchHandlers handlers_;
  TavoPageList* document_;
  GroupSession* session_;
};

TEST_F(GroupSessionTest, OneWakeUpHandlesEveryWaitingUnitInOrder) {
  SessionInPlace in_place(session_, RecordRect);
  Dispatched().clear();

  constexpr int kUnits = 40;
  for (int i = 1; i <= kUnits; ++i) ASSERT_TRUE(sender_.SendUnit(FilledRectUnit(i).bytes()));
  ASSERT_TRUE(Holds(session_->daemonSocket, kUnits * (24 + 68)));
  XtInputId id = 0;
  DaemonInputCB(nullptr, nullptr, &id);
  std::vector<int> expected;
  for (int i = 1; i <= kUnits; ++i) expected.push_back(i);
  EXPECT_EQ(Dispatched(), expected);
  // Nothing is left behind, and an empty socket is not read again.
  pollfd p{session_->daemonSocket, POLLIN, 0};
  EXPECT_EQ(poll(&p, 1, 0), 0);

  // Units arriving one by one are handled one by one, still in order.
  ASSERT_TRUE(sender_.SendUnit(FilledRectUnit(kUnits + 1).bytes()));
  ASSERT_TRUE(Readable(session_->daemonSocket));
  DaemonInputCB(nullptr, nullptr, &id);
  EXPECT_EQ(Dispatched().back(), kUnits + 1);
}

// A batch of input that stops at its bound leaves more waiting: the
// window's events that came meanwhile are served before the next batch, so
// that a flood cannot hold a click up for many batches.
int client_messages = 0;
void CountClientMessage(Widget, XtPointer, XEvent* event, Boolean*) {
  if (event->type == ClientMessage) ++client_messages;
}
// A unit that takes a while: a few of them fill a batch's time.
void SlowRect(TavoPageList*, int, int, int, int, int, int, int) { usleep(3000); }

TEST_F(GroupSessionTest, WindowEventsAreServedBetweenBatchesOfAFlood) {
  AppShell* app = TestAppShell();
  ShowTestShell();
  Widget shell = app->shell;
  XtAddEventHandler(shell, NoEventMask, True, CountClientMessage, nullptr);
  SessionInPlace in_place(session_, SlowRect);
  session_->appContext = app->appContext;
  // Room for more datagrams than one batch takes.
  int room = 8 << 20;
  setsockopt(session_->multicastSocket, SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room);

  struct Source {
    const char* what;
    std::function<void()> flood;
    XtInputCallbackProc callback;
  };
  DataUnit pointer(44);
  pointer.Header(3, 0, 42, 1).Float(36, 0.5f).Float(40, 0.25f);
  const Source sources[] = {
      {"telepointer datagrams",
       [&pointer] {
         ASSERT_TRUE(sender_.SendPointer(pointer.bytes()));
         ASSERT_TRUE(Holds(session_->multicastSocket, 1));
         const uint32_t one = QueuedMemory(session_->multicastSocket);
         for (int i = 1; i < 600; ++i) ASSERT_TRUE(sender_.SendPointer(pointer.bytes()));
         ASSERT_TRUE(HoldsDatagrams(session_->multicastSocket, one, 600)) << "all of them in";
       },
       MulticastInputCB},
      {"data units",
       [] {
         for (int i = 1; i <= 40; ++i) ASSERT_TRUE(sender_.SendUnit(FilledRectUnit(i).bytes()));
         ASSERT_TRUE(Holds(session_->daemonSocket, 40 * (24 + 68)));
       },
       DaemonInputCB},
  };
  Display* display = XtDisplay(shell);
  for (const Source& source : sources) {
    SCOPED_TRACE(source.what);
    ServePending();
    client_messages = 0;
    XEvent message = {};
    message.xclient.type = ClientMessage;
    message.xclient.window = XtWindow(shell);
    message.xclient.format = 32;
    for (int i = 0; i < 5; ++i) XSendEvent(display, XtWindow(shell), False, NoEventMask, &message);
    XSync(display, False);
    ASSERT_NO_FATAL_FAILURE(source.flood());
    XtInputId id = 0;
    source.callback(nullptr, nullptr, &id);
    EXPECT_EQ(client_messages, 5);
    // What is left of the flood goes.
    while (Readable(session_->multicastSocket, 0)) session_->ReceiveDatagram();
    while (Readable(session_->daemonSocket, 100)) DaemonInputCB(nullptr, nullptr, &id);
  }

  XtRemoveEventHandler(shell, NoEventMask, True, CountClientMessage, nullptr);
  session_->appContext = nullptr;
}

}  // namespace
