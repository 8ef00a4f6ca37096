/*
 * Reads the tag format from memory and from disk and checks the resulting tree of named elements,
 * attribute lists and content, along with what the reader prints. Dump turns a node and its
 * subtree into a compact string while checking each child's parent and prev links. DumpFile joins
 * the root's top-level siblings, and Parse wraps a read from memory so that a case compares both
 * the tree and its stdout diagnostics. Further tests cover closing-tag checks, attribute lookup,
 * nesting depth, size limits, files that cannot be read, path splitting and the number conversions
 * of attribute values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "base/PathNames.h"
#include "document/TagFile.h"
#include "document/TagValues.h"
#include "tests/harness/Child.h"
#include "tests/harness/TagText.h"

namespace {

// An element as NAME(key=value,...)"content"[children]; top-level
// siblings of the root are joined with '+'.
std::string Dump(const TagNode* node) {
  // The element's name comes first, then its attributes in list order, so a case's expected string
  // also fixes the order the keys were stored in. An empty name prints nothing, as the
  // "(position=1)" child in one case shows.
  std::string out = node->name;
  if (node->attributes) {
    out += "(";
    for (const TagAttribute* a = node->attributes; a; a = a->next) {
      out += std::string(a->name) + "=" + a->value;
      if (a->next) out += ",";
    }
    out += ")";
  }
  // Content is put in double quotes whenever it exists, so an element with empty content dumps as
  // A"" and differs from one with no content.
  if (node->content) out += std::string("\"") + node->content + "\"";
  if (node->firstChild) {
    out += "[";
    for (const TagNode* c = node->firstChild; c; c = c->next) {
      // The links are checked here rather than printed. A child whose parent, or whose successor's
      // prev pointer, is wrong fails the test with the child's name, while the dump itself stays
      // the same.
      EXPECT_EQ(c->parent, node) << c->name;
      if (c->next) {
        EXPECT_EQ(c->next->prev, c);
      }
      // Dump recurses once per level, so it is only used on the short case trees; the tests with
      // hundreds of thousands of elements walk the links in loops instead.
      out += Dump(c);
      if (c->next) out += " ";
    }
    out += "]";
  }
  return out;
}

std::string DumpFile(const TagFile& file) {
  std::string out;
  // Top-level elements after the root hang on the root's next chain and are joined with '+' in
  // that chain's order, so "A+C+B" records that C was linked in before B.
  for (const TagNode* n = file.root; n; n = n->next) {
    if (n != file.root) out += "+";
    out += Dump(n);
  }
  return out;
}

struct Parsed {
  std::string tree, out;
};

Parsed Parse(const std::string& data) {
  // Stdout is captured before the TagFile is built, and the inner block destroys the file before
  // the capture is read, so messages printed while reading and while freeing both end up in out.
  testing::internal::CaptureStdout();
  std::string tree;
  {
    // "mem" is the file name the reader uses in its own messages, as in the "could not open mem"
    // line of the size test.
    TagFile file("mem", data.data(), data.size());
    tree = DumpFile(file);
  }
  return {tree, testing::internal::GetCapturedStdout()};
}

TEST(TagReader, ElementsAttributesAndContent) {
  struct Case {
    const char* data;
    const char* tree;
    const char* out;
  } cases[] = {
      {"<LINE x=10 y=20 width=5 height=-5 fcolor=1 linewidth=2 linestyle=0 arrowstyle=0 "
       "ori=1 direction=0 position=3></LINE>",
       "LINE(x=10,y=20,width=5,height=-5,fcolor=1,linewidth=2,linestyle=0,arrowstyle=0,"
       "ori=1,direction=0,position=3)",
       ""},
      {"<P><Q></Q><R></R></P>", "P[Q R]", ""},
      {"<DOC>\n<PAGE backg=7 name=\"My page\" template=\"Template00\">\n</PAGE>\n</DOC>\n",
       "DOC[PAGE(backg=7,name=My page,template=Template00)]", ""},
      // Quotes only matter for the three quoting keys.
      {"<T font=\"My page\" size=10></T>", "T(font=\"My,size=10)", ""},
      {"<FORMEL x=1 formel=\"a = b^2\" size=12.0></FORMEL>",
       "FORMEL(x=1,formel=a = b^2,size=12.0)", ""},
      {"<L><CHAR x=1 y=2 size=10.000000 fcolor=0 font=Times-Roman char=< position=1></CHAR></L>",
       "L[CHAR(x=1,y=2,size=10.000000,fcolor=0,font=Times-Roman,char=<,position=1)]", ""},
      {"<CHAR char=> position=1></CHAR>", "CHAR(char=>,position=1)", ""},
      {"<CHAR char== position=1></CHAR>", "CHAR(char==,position=1)", ""},
      // The root's own text knows no literal '<'.
      {"<CHAR char=< position=1></CHAR>", "CHAR(char= )[(position=1)]", "CHAR \nFEHLER3\n"},
      {"<A a==b></A>", "A(a==b)", ""},
      // Words between a value and the next key are lost.
      {"<A font=Times Roman Bold size=10></A>", "A(font=Times,size=10)", ""},
      {"<A font=Times Roman></A>", "A(font=Times Roman)", ""},
      // A second space after the name becomes part of the first key.
      {"<A  x=1></A>", "A( x=1)", ""},
      // An empty last value is a blank; empty quotes of a quoting key too.
      {"<A x=></A>", "A(x= )", ""},
      {"<A name=\"\"></A>", "A(name= )", ""},
      {"<A name=plain other=\"q\"></A>", "A(name=plain,other=\"q\")", ""},
      {"<A p=a\\b></A>", "A(p=a\\b)", ""},
      // No blank between a value and the next key: the value runs to the
      // '=' and the next key is empty.
      {"<A a=1b=2></A>", "A(a=1b,=2)", ""},
      // Content: one newline skipped, backslashes dropped, final newline dropped.
      {"<TEXT>\n<TEXTITEM font=Times>\na\\<b\n</TEXTITEM>\n</TEXT>\n",
       "TEXT[TEXTITEM(font=Times)\"a<b\"]", ""},
      {"<A>\n\n</A>", "A\"\"", ""},
      {"<A>hello\\</A>", "A\"hello</A>\"", ""},
      {"<A>x\\\\y</A>", "A\"x\\y\"", ""},
      // Under TEXT a '<' not after a newline and not before '/' is text.
      {"<TEXT>\n<TEXTITEM>a<b\n</TEXTITEM>\n</TEXT>", "TEXT[TEXTITEM\"a<b\"]", ""},
      {"<L><TEXT>a<b></b></TEXT></L>", "L[TEXT\"a\"[b]]", ""},
      {"<TEXT>\n<B></B></TEXT>", "TEXT[B]", ""},
      {"leading junk <A></A>", "A", ""},
      {"no tags at all", "", ""},
      {"", "", ""},
  };
  // Each case parses its own data; the data is streamed into both failure messages so a failing
  // case names its input.
  for (const Case& c : cases) {
    Parsed p = Parse(c.data);
    EXPECT_EQ(p.tree, c.tree) << c.data;
    EXPECT_EQ(p.out, c.out) << c.data;
  }
}

TEST(TagReader, NulBytesAreBlanks) {
  // The length 17 takes every byte of the literal, its terminating NUL included, so the NULs
  // inside and one at the end all reach the reader. "\0002" is a NUL followed by the digit 2,
  // which is why y reads as a blank and then 2.
  Parsed p = Parse(std::string("<A\0x=1 y=\0002></A>", 17));
  EXPECT_EQ(p.tree, "A(x=1,y= 2)");
}

TEST(TagReader, MismatchedMissingAndStrayClosingTags) {
  struct Case {
    const char* data;
    const char* tree;
    const char* out;
  } cases[] = {
      // A misspelt closing tag still closes the element it stands for.
      {"<P><Q></R></P>", "P[Q]", "R Q\nFEHLER3\n"},
      // A missing closing tag: what follows nests inside the open element.
      {"<P><Q><R></R></P>", "P[Q[R]]", "P Q\nFEHLER3\n"},
      {"<P><Q>", "P[Q]", ""},
      {"<P>", "P", ""},
      // A stray closing tag at the top level.
      {"<P></P></P>", "P", "FEHLER parent\n"},
      {"<P></P></X>", "P", "FEHLER parent\nX P\nFEHLER3\n"},
      // Top-level siblings are kept (behind the root) after a stray close.
      {"<A></A><B></B></X><C></C>", "A+C+B", "FEHLER parent\nX A\nFEHLER3\n"},
      // Cut off by the end of the data.
      {"<A x=1", "A(x=1)", ""},
      {"<A x", "A", ""},
      {"<A x=\"abc", "A(x=\"abc)", ""},
      {"<A name=\"abc", "A(name=\"abc)", ""},
      {"<A><B", "A[B]", ""},
      {"<A></", "A", " A\nFEHLER3\n"},
      {"<A></A", "A", ""},
      {"<A>\\", "A\"\"", ""},
      {"<A x=1>\\", "A(x=1)\"\"", ""},
      {"<\\", "\\", ""},
      {"<", "", ""},
  };
  // A mismatch prints the found and the expected name before FEHLER3, e.g. "R Q" for </R> closing
  // Q. "FEHLER parent" marks a closing tag met at the top level with no open element to close.
  for (const Case& c : cases) {
    Parsed p = Parse(c.data);
    EXPECT_EQ(p.tree, c.tree) << c.data;
    EXPECT_EQ(p.out, c.out) << c.data;
  }
}

TEST(TagReader, CheckCloseDiagnostics) {
  // ParseTags builds a file whose root is Q; CheckClose is then fed closing texts directly, with
  // no reading involved.
  std::unique_ptr<TagFile> file = ParseTags("<Q>");
  const TagNode& node = *file->root;
  struct Case {
    const char* text;
    const char* out;
  } cases[] = {
      {"</Q>", ""}, {"</Q >", ""}, {"</Q", ""}, {"/Q>", "FEHLER1\n"},
      {"<Q>", "FEHLER2\n"}, {"Q>", "FEHLER1\nFEHLER2\n"}, {"</R>", "R Q\nFEHLER3\n"},
  };
  // A missing '<' prints FEHLER1, a missing '/' prints FEHLER2, and both faults print both lines.
  // Another name prints it beside Q before FEHLER3, while a blank after the name or a missing '>'
  // passes silently. Capture starts and ends around each call, so every case sees only its own
  // output.
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    node.CheckClose(c.text);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out) << c.text;
  }
}

TEST(TagReader, GetAttributeIsExactAndFirstWins) {
  // Keys match case-sensitively and the first of repeated keys wins: x gives 1 although x=3 comes
  // later. An absent key and a null key both give nullptr.
  std::unique_ptr<TagFile> file = ParseTags("<A x=1 X=2 x=3>");
  const TagNode& node = *file->root;
  EXPECT_STREQ(node.GetAttribute("x"), "1");
  EXPECT_STREQ(node.GetAttribute("X"), "2");
  EXPECT_EQ(node.GetAttribute("y"), nullptr);
  EXPECT_EQ(node.GetAttribute(nullptr), nullptr);
}

TEST(TagReader, DepthCountsNesting) {
  std::string data;
  // Unclosed tags nest inside the element still open, so 300 opening tags build one chain. Depth
  // starts at 0 on the root, which puts the innermost of the 300 at 299.
  for (int i = 0; i < 300; ++i) data += "<G>";
  TagFile file("mem", data.data(), data.size());
  int depth = 0;
  const TagNode* node = file.root;
  for (; node->firstChild; node = node->firstChild) EXPECT_EQ(node->depth, depth++);
  EXPECT_EQ(node->depth, 299);
}

TEST(TagReader, DeepAndWideTreesAreReadAndFreedWithoutRecursion) {
  std::string deep;
  // 200000 unclosed elements make a chain that deep. The inner block reads and destroys it at
  // once, so the test only completes if both reading and freeing cope with that depth.
  for (int i = 0; i < 200000; ++i) deep += "<G count=1>\n";
  { TagFile file("mem", deep.data(), deep.size()); }
  std::string wide = "<LAYER>\n";
  // 100000 closed siblings under one LAYER; counting along the next links shows that none was lost
  // or nested.
  for (int i = 0; i < 100000; ++i) wide += "<FILLEDRECT x=1 y=2></FILLEDRECT>\n";
  wide += "</LAYER>\n";
  TagFile file("mem", wide.data(), wide.size());
  int n = 0;
  for (const TagNode* c = file.root->firstChild; c; c = c->next) ++n;
  EXPECT_EQ(n, 100000);
}

// The tree may take kTreeFactor times its text: the smallest elements that
// documents hold are read, a text of bare '<' (an element per byte) is
// refused.
TEST(TagReader, ATreeOfTinyElementsIsRefused) {
  // Each point element takes 18 bytes of text, among the smallest elements a document holds, and
  // all 100000 must be read.
  std::string points = "<FREEHAND count=100000>\n";
  for (int i = 0; i < 100000; ++i) points += "<pt x=0 y=0></pt>\n";
  points += "</FREEHAND>\n";
  TagFile read("mem", points.data(), points.size());
  ASSERT_NE(read.root, nullptr);
  int n = 0;
  for (const TagNode* c = read.root->firstChild; c; c = c->next) ++n;
  EXPECT_EQ(n, 100000);

  // 2 MiB of bare '<' would make one element per byte, so the reader refuses it with a single
  // stderr line and no root. Stdout is captured and thrown away only to keep whatever the reader
  // prints there out of the test log.
  std::string brackets(size_t{2} << 20, '<');
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  TagFile refused("mem", brackets.data(), brackets.size());
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "could not open mem: too many elements for its size\n");
  EXPECT_EQ(refused.root, nullptr);
}

class TagFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override { dir = MakeTempDir("tagfile"); }
  std::string dir;
};

TEST_F(TagFileOnDisk, ReadsARegularFile) {
  std::string path = dir + "/doc.wb";
  WriteFile(path, "<DOC orient=bottomleft>\n<PAGE backg=3 name=\"P 1\">\n</PAGE>\n</DOC>\n");
  TagFile file(path.c_str());
  // fileName keeps the path exactly as it was passed.
  EXPECT_STREQ(file.fileName, path.c_str());
  EXPECT_EQ(DumpFile(file), "DOC(orient=bottomleft)[PAGE(backg=3,name=P 1)]");
}

TEST_F(TagFileOnDisk, UnreadableFilesGiveNoRoot) {
  std::string missing = dir + "/missing.wb";
  std::string empty = dir + "/empty.wb";
  WriteFile(empty, "");
  std::string fifo = dir + "/fifo.wb";
  // mkfifo creates a named pipe, and opening one for reading waits for a writer, which is what the
  // FIFO case guards against.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Sparse: the size is refused before anything is read.
  std::string huge = dir + "/huge.wb";
  WriteFile(huge, "<DOC>\n</DOC>\n");
  // One byte past kMaxTagFileSize is the smallest size refused; a file of exactly kMaxTagFileSize
  // passes TagFileWithinLimit in the next test.
  ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(kMaxTagFileSize) + 1), 0);
  struct Case {
    std::string path;
    std::string err;
  } cases[] = {
      {missing, "can't read File: No such file or directory\ncould not open " + missing + "\n"},
      {empty, "file contains no data\n"},
      {dir, "can't read File: Is a directory\ncould not open " + dir + "\n"},
      // A FIFO must not block the program: it is not a regular file.
      {fifo, "can't read File: Invalid argument\ncould not open " + fifo + "\n"},
      {"/dev/zero", "can't read File: Invalid argument\ncould not open /dev/zero\n"},
      {huge, "could not open " + huge + ": larger than 256 MiB\n"},
  };
  // A read failure prints the system error after "can't read File:" and then a "could not open"
  // line with the path. An empty file only reports that it holds no data, and the size limit gives
  // one line. Every case leaves root null.
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    TagFile file(c.path.c_str());
    EXPECT_EQ(file.root, nullptr) << c.path;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
  }
}

TEST_F(TagFileOnDisk, TheSizeLimitIsCheckedBeforeReading) {
  std::string path = dir + "/doc.wb";
  WriteFile(path, "<DOC>\n</DOC>\n");
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxTagFileSize)), 0);
  // A file exactly at the limit passes silently; one byte more fails and prints the same message
  // the reader gives for the huge file.
  EXPECT_TRUE(TagFileWithinLimit(path.c_str()));
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxTagFileSize) + 1), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(TagFileWithinLimit(path.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "could not open " + path + ": larger than 256 MiB\n");
  // What cannot be looked at is left to the reader to report.
  EXPECT_TRUE(TagFileWithinLimit((dir + "/missing").c_str()));
}

TEST_F(TagFileOnDisk, ReadTagFileHandsOverRootAndDirectory) {
  std::string path = dir + "/page.wb";
  WriteFile(path, "<PAGE></PAGE>");
  std::string seen;
  // The callback receives the root and the directory part of the path with its trailing slash, as
  // DirName gives it.
  ReadTagFile(path.c_str(), [&](TagNode* root, const char* directory) {
    seen = std::string(root->name) + " in " + directory;
  });
  EXPECT_EQ(seen, "PAGE in " + dir + "/");
  bool called = false;
  testing::internal::CaptureStderr();
  // When the file cannot be read, the callback is never called; its stderr message is captured
  // only to keep it out of the log.
  ReadTagFile((dir + "/none").c_str(), [&](TagNode*, const char*) { called = true; });
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(called);
}

TEST(PathNames, BaseAndDirectory) {
  struct Case {
    const char* path;
    const char* base;
    const char* dir;
  } cases[] = {
      {"dir/sub/pic.gif", "pic.gif", "dir/sub/"},
      {"docs/a.wb", "a.wb", "docs/"},
      {"/a.wb", "a.wb", "/"},
      {"a.wb", "a.wb", "./"},
      {"dir/", "", "dir/"},
      {"", "", "./"},
  };
  // BaseName and DirName allocate their results into the out pointers, which are freed with free
  // after each case. DirName keeps the trailing slash and gives "./" when the path has no
  // directory part, is empty or is null. A path ending in '/' has an empty base.
  for (const Case& c : cases) {
    char* base = nullptr;
    char* dir = nullptr;
    BaseName(c.path, &base);
    DirName(c.path, &dir);
    EXPECT_STREQ(base, c.base) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    free(base);
    free(dir);
  }
  char* dir = nullptr;
  DirName(nullptr, &dir);
  EXPECT_STREQ(dir, "./");
  free(dir);
}

TEST(TagValues, NumbersStopAtTheFirstForeignCharacter) {
  struct IntCase {
    const char* value;
    int n;
  } ints[] = {
      {"42", 42},        {"  -7", -7},    {"+5", 5},          {"12abc", 12},
      {"abc", 0},        {"", 0},         {"3.9", 3},         {"--1", 0},
      {"99999999999", 2147483647},        {"-99999999999", -2147483647 - 1},
      {"-2147483648", -2147483647 - 1},   {"\n\t 8", 8},
  };
  // TagInt skips leading whitespace, newline and tab included, takes one optional sign and then
  // digits up to the first other character: "3.9" gives 3, and "--1" gives 0. Values beyond int
  // are clamped to INT_MAX or INT_MIN instead of wrapping, and null or digit-free text gives 0.
  for (const IntCase& c : ints) EXPECT_EQ(TagInt(c.value), c.n) << c.value;
  EXPECT_EQ(TagInt(nullptr), 0);

  struct FloatCase {
    const char* value;
    float f;
  } floats[] = {
      {"10.000000", 10.0f}, {" -2.5x", -2.5f}, {"+.5", 0.5f}, {"1e2", 100.0f},
      {"3.", 3.0f},         {"abc", 0.0f},     {"", 0.0f},    {"inf", 0.0f},
      {"nan", 0.0f},        {"-infinity", 0.0f}, {"1e40", 0.0f}, {"1e999", 0.0f},
      {"+-1", 0.0f},        {"1,5", 1.0f},
  };
  // TagFloat reads the longest numeric prefix, so "1,5" gives 1 and " -2.5x" gives -2.5. It gives
  // 0 for inf, nan and infinity, and for results beyond float's range such as 1e40.
  for (const FloatCase& c : floats) EXPECT_EQ(TagFloat(c.value), c.f) << c.value;

  std::unique_ptr<TagFile> file = ParseTags("<A size=12.5 count=3>");
  const TagNode& node = *file->root;
  // The attribute helpers fall back to the given default only when the key is missing; a present
  // value is converted as above.
  EXPECT_EQ(IntAttribute(&node, "count", 9), 3);
  EXPECT_EQ(IntAttribute(&node, "missing", 9), 9);
  EXPECT_EQ(FloatAttribute(&node, "size", 10.0f), 12.5f);
  EXPECT_EQ(FloatAttribute(&node, "missing", 10.0f), 10.0f);
}

}  // namespace
