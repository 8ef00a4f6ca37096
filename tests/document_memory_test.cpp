// The memory that reading a large document takes: at its peak and what it
// keeps afterwards, each measured in a child process of its own against the
// same objects built directly; and the limit of a tree of tiny elements.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/AddressSanitizer.h"
#include "document/DisplayList.h"
#include "document/PageObject.h"
#include "document/ReadBudget.h"
#include "document/TagFile.h"
#include "document/TavoPage.h"
#include "document/TavoPageList.h"
#include "objects/FilledRect.h"
#include "objects/FreeHand.h"
#include "objects/Line.h"
#include "tests/harness/Child.h"
#include "text/Text.h"

namespace {

constexpr long kMiB = 1 << 20;

// Bytes of a "Vm...:" line of /proc/self/status.
long StatusBytes(const char* key) {
  FILE* status = fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long kB = -1;
  size_t n = strlen(key);
  while (fgets(line, sizeof line, status))
    if (strncmp(line, key, n) == 0 && line[n] == ':') kB = atol(line + n + 1);
  fclose(status);
  return kB < 0 ? -1 : kB * 1024;
}

// Forgets the peak so far: VmHWM starts again from the present VmRSS.
void ResetPeak() {
  int fd = open("/proc/self/clear_refs", O_WRONLY);
  if (fd < 0) return;
  ssize_t written = write(fd, "5", 1);
  (void)written;  // failing, the peak stays the parent's and the bounds fail loudly
  close(fd);
}

struct Memory {
  long peak = -1;  // VmHWM above VmRSS before
  long kept = -1;  // VmRSS after above VmRSS before
  long count = -1;
};

// Runs work in a child process from a fresh peak and measures it there.
Memory InChild(const std::function<long()>& work) {
  int pipes[2];
  if (pipe(pipes) != 0) return {};
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(pipes[0]);
    ResetPeak();
    long before = StatusBytes("VmRSS");
    Memory m;
    m.count = work();
    m.peak = StatusBytes("VmHWM") - before;
    m.kept = StatusBytes("VmRSS") - before;
    ssize_t written = write(pipes[1], &m, sizeof m);
    _exit(written == sizeof m ? 0 : 1);
  }
  close(pipes[1]);
  Memory m;
  if (pid < 0 || read(pipes[0], &m, sizeof m) != sizeof m) m = {};
  close(pipes[0]);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  return m;
}

long ObjectCount(const TavoPageList& document) {
  long n = 0;
  for (int i = 0; i < document.Count(); ++i) n += document.Page(i)->displayList->Count();
  return n;
}

long FileSize(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// A document of many small objects of the kinds with the most attributes
// and children per byte: rectangles, lines and freehand strokes.
void BuildMany(TavoPageList* document, int pages, int perPage) {
  for (int p = 0; p < pages; ++p) {
    TavoPage* page = p == 0 ? document->Page(0) : new TavoPage;
    if (p > 0) document->Append(page);
    for (int i = 0; i < perPage; ++i) {
      int x = i % 1280, y = (i / 1280) % 1024;
      DrawObject* object;
      switch (i % 3) {
        case 0:
          object = new FilledRect(x, y, 10, 12, i % 24, -1);
          break;
        case 1:
          object = new Line(x, y, 30, -40, 1, i % 24, 2, 1, 0, 0, -1, 0, 0);
          break;
        default: {
          XPoint points[8];
          for (int k = 0; k < 8; ++k) points[k] = {static_cast<short>(x + k), static_cast<short>(y + 2 * k)};
          object = new FreeHand(x, y, 8, 16, i % 24, 1, points, 8, -1);
        }
      }
      page->AddObject(page->CurrentLayer(), object);
    }
  }
}

// One text of one line of the given length, with characters that the file
// escapes.
void BuildHugeText(TavoPageList* document, size_t length) {
  std::string text(length, 'a');
  for (size_t i = 0; i < length; i += 97) text[i] = i % 2 ? '<' : '\\';
  TavoPage* page = document->Page(0);
  page->AddObject(page->CurrentLayer(), new Text(10, 20, 0, 0, 3, text.c_str(),
                                                 static_cast<int>(length), 12.0f, 0,
                                                 "Times-Roman", -1, 1.0f));
}

class DocumentMemory : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("memory"); }
  void TearDown() override {
    for (const std::string& path : written) unlink(path.c_str());
  }

  // Builds the document directly in a child, measures what its objects
  // take and writes it to the file; then reads the file in another child.
  void Measure(const std::string& name, const std::function<void(TavoPageList*)>& build) {
    std::string path = dir + "/" + name;
    written.push_back(path);
    built = InChild([&] {
      TavoPageList* document = new TavoPageList;
      build(document);
      long count = ObjectCount(*document);
      FILE* out = fopen(path.c_str(), "w");
      if (!out) return -1L;
      document->Write(out);
      fclose(out);
      return count;
    });
    fileSize = FileSize(path);
    read = InChild([&] {
      TavoPageList* document = new TavoPageList(path.c_str());
      document->Load(path.c_str());
      return ObjectCount(*document);
    });
    fprintf(stderr, "%s: file %.1f MiB, objects %.1f MiB, read peak %.1f MiB, kept %.1f MiB\n",
            name.c_str(), fileSize / double(kMiB), built.kept / double(kMiB),
            read.peak / double(kMiB), read.kept / double(kMiB));
  }

  std::string dir;
  std::vector<std::string> written;
  Memory built, read;
  long fileSize = -1;
};

// Sanitizers add shadow memory and quarantine to every allocation.
bool Sanitized() { return kAddressSanitized; }

// The peak of a read is the file's text and its tree besides the objects
// built; the tree is handed back whole, so what stays is the objects.
TEST_F(DocumentMemory, ManyObjectsTakeTheFileAndItsTreeBesidesTheObjects) {
  if (Sanitized()) GTEST_SKIP() << "memory figures mean nothing under the sanitizers";
  Measure("many.wb", [](TavoPageList* d) { BuildMany(d, 8, 60000); });
  ASSERT_GT(built.count, 0);
  ASSERT_GT(fileSize, 50 * kMiB);
  EXPECT_EQ(read.count, built.count);
  EXPECT_LE(read.peak, 5 * fileSize + built.kept * 11 / 10 + 16 * kMiB);
  EXPECT_LE(read.kept, built.kept * 11 / 10 + 8 * kMiB);
}

// A text as large as the file is taken from the tree where it stands.
TEST_F(DocumentMemory, AHugeTextIsNotCopiedOnTheWay) {
  if (Sanitized()) GTEST_SKIP() << "memory figures mean nothing under the sanitizers";
  Measure("text.wb", [](TavoPageList* d) { BuildHugeText(d, 48 * kMiB); });
  ASSERT_GT(built.count, 0);
  EXPECT_EQ(read.count, built.count);
  EXPECT_LE(read.peak, fileSize * 5 / 4 + built.kept * 11 / 10 + 16 * kMiB);
  EXPECT_LE(read.kept, built.kept * 11 / 10 + 8 * kMiB);
}

// A file of bare '<' would make an element of every byte: its tree stops at
// its limit and the file is refused.
TEST_F(DocumentMemory, ATreeOfTinyElementsStopsAtItsLimit) {
  if (Sanitized()) GTEST_SKIP() << "memory figures mean nothing under the sanitizers";
  std::string path = dir + "/brackets.wb";
  written.push_back(path);
  WriteFile(path, std::string(8 * kMiB, '<'));
  read = InChild([&] {
    fclose(stdout);  // the reader's diagnostics
    TagFile file(path.c_str());
    return file.root ? 1L : 0L;
  });
  fprintf(stderr, "brackets.wb: file 8.0 MiB, read peak %.1f MiB\n", read.peak / double(kMiB));
  EXPECT_EQ(read.count, 0);
  EXPECT_LE(read.peak, static_cast<long>(kTreeFactor + 1) * 8 * kMiB + 16 * kMiB);
}

// Point counts without children build points from nothing: the points of
// a file follow its size, so a file of them takes no more than a small
// multiple of itself. Under an address-space limit in the child, a count
// that built what it says would fail the read outright.
TEST_F(DocumentMemory, PointCountsWithoutChildrenFollowTheFileSize) {
  if (Sanitized()) GTEST_SKIP() << "memory figures mean nothing under the sanitizers";
  const char* const kinds[] = {"FREEHAND", "POLYLINES", "FILLEDPOLY"};
  std::string text = "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER>\n";
  const int elements = 4000;  // 65536 points each would be 1 GB
  for (int i = 0; i < elements; ++i)
    text += std::string("<") + kinds[i % 3] + " count=65536></" + kinds[i % 3] + ">\n";
  text += "</LAYER>\n</PAGE>\n</DOC>\n";
  const std::string path = dir + "/counts.wb", said = dir + "/counts.err";
  written.push_back(path);
  written.push_back(said);
  WriteFile(path, text);
  fileSize = FileSize(path);
  read = InChild([&] {
    if (!freopen(said.c_str(), "w", stderr)) return -1L;
    rlimit room;
    room.rlim_cur = room.rlim_max = static_cast<rlim_t>(StatusBytes("VmSize") + 512 * kMiB);
    setrlimit(RLIMIT_AS, &room);
    TavoPageList* document = new TavoPageList(path.c_str());
    document->Load(path.c_str());
    long points = 0;
    for (DisplayNode* node = document->Page(0)->displayList->first; node; node = node->next)
      if (FreeHand* stroke = dynamic_cast<FreeHand*>(node->object)) points += stroke->PointCount();
    fflush(stderr);  // the child ends with _exit
    return points;
  });
  fprintf(stderr, "counts.wb: file %.1f KiB, read peak %.1f MiB\n", fileSize / 1024.0,
          read.peak / double(kMiB));
  EXPECT_EQ(read.count, fileSize + kFilePointSlack);
  EXPECT_LE(read.peak, 16 * fileSize + 8 * kMiB);
  const std::string lines = ReadFile(said);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
}

// One page file named 1,024 times by a document of 36 KB: however often it
// is named, its points come from the bytes of the files read once, and its
// reads stop at the bytes budget of page files, so that the peak follows
// what the files hold: point counts without children (which built 65,536
// points a read), 1 MB of rectangles and a text of 256 KB.
TEST_F(DocumentMemory, OnePageFileNamedManyTimesTakesWhatItsBudgetsAllow) {
  if (Sanitized()) GTEST_SKIP() << "memory figures mean nothing under the sanitizers";
  struct Case {
    const char* what;
    std::string page;
    long peakBound;
    bool points;  // the point budget's line, else the page files'
  };
  std::string counts = "<DOC>\n";
  while (counts.size() < 1900) counts += "<FREEHAND count=65536></FREEHAND>\n";
  const std::string text = "<DOC>\n<TEXT x=10 y=100 width=99 height=99 position=3>\n"
                           "<TEXTITEM x=5 y=5 offx=0 offy=0 line=0 font=Helvetica size=12>\n" +
                           std::string(256 << 10, 'a') + "\n</TEXTITEM>\n</TEXT>\n";
  std::string boxes = "<DOC>\n";
  while (boxes.size() < (1 << 20))
    boxes += "<FILLEDRECT x=10 y=1004 width=20 height=10 fcolor=1></FILLEDRECT>\n";
  const Case cases[] = {
      {"empty point lists", counts + "</DOC>\n", 32 * kMiB, true},
      {"1 MB of rectangles", boxes + "</DOC>\n", 96 * kMiB, false},
      {"a text of 256 KB", text + "</DOC>\n", 96 * kMiB, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string page = dir + "/page.wb", doc = dir + "/doc.wb", said = dir + "/said";
    written.insert(written.end(), {page, doc, said});
    WriteFile(page, c.page);
    std::string named = "<DOC orient=bottomleft>\n<PAGE backg=7 name=\"Page\">\n<LAYER>\n";
    for (int k = 0; k < 1024; ++k) named += "<TAVOPAGE fname=page.wb></TAVOPAGE>\n";
    WriteFile(doc, named + "</LAYER>\n</PAGE>\n</DOC>\n");
    const auto start = std::chrono::steady_clock::now();
    read = InChild([&] {
      if (!freopen(said.c_str(), "w", stderr)) return -1L;
      TavoPageList* document = new TavoPageList(doc.c_str());
      document->Load(doc.c_str());
      long points = 0;
      std::function<void(const PageObject&)> walk = [&](const PageObject& object) {
        for (int i = 0; object.objects[i]; ++i) {
          if (FreeHand* stroke = dynamic_cast<FreeHand*>(object.objects[i]))
            points += stroke->PointCount();
          if (PageObject* inner = dynamic_cast<PageObject*>(object.objects[i])) walk(*inner);
        }
      };
      for (DisplayNode* node = document->Page(0)->displayList->first; node; node = node->next)
        if (PageObject* object = dynamic_cast<PageObject*>(node->object)) walk(*object);
      fflush(stderr);  // the child ends with _exit
      return points;
    });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fprintf(stderr, "%s named 1024 times: page file %.1f KiB, read peak %.1f MiB, %.2f s\n",
            c.what, FileSize(page) / 1024.0, read.peak / double(kMiB), seconds);
    if (c.points) {
      EXPECT_EQ(read.count, FileSize(page) + FileSize(doc) + kFilePointSlack);
    }
    EXPECT_GT(read.peak, 0);
    EXPECT_LE(read.peak, c.peakBound);
    EXPECT_LT(seconds, 5.0);
    const std::string lines = ReadFile(said);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    EXPECT_NE(lines.find(c.points ? "more points than the size of the files read allows"
                                  : "page files of 33554432 bytes in all"),
              std::string::npos)
        << lines;
  }
}

}  // namespace
