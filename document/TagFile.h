// The tree of a tagged text file: elements with attributes, content and
// nested elements. The reader is lenient: it reports what it cannot match on
// standard output and keeps every element it has read.
//
// The whole tree lives in one arena with the file's text, and its strings
// are cut out of that text in place, so that a file of n bytes takes n
// bytes for its text plus 64 for each element and 24 for each attribute,
// all handed back at once with the TagFile.
#pragma once
#include <cstddef>
#include <memory>

class TagArena;

// Elements nested deeper than this give no object, so that a hostile file
// cannot drive the readers that descend into elements off the stack.
constexpr int kMaxElementDepth = 256;

// Files larger than this are not read: they are refused like an unreadable
// file, with one line on standard error.
constexpr size_t kMaxTagFileSize = size_t{256} << 20;

// The tree of a file takes at most kTreeFactor times the file's size and
// kTreeSlack besides; a file of tiny elements that would need more is
// refused in the same way. Every document that the library writes needs
// less than that.
constexpr size_t kTreeFactor = 8;
constexpr size_t kTreeSlack = size_t{1} << 20;

// Whether a file is within that size; says so on standard error when it is
// not. A file that cannot be looked at counts as within (reading it then
// says why it cannot be read).
bool TagFileWithinLimit(const char* path);

struct TagAttribute {
  // From the tree's arena while a file is parsed (TagArena.h), released
  // with it.
  static void* operator new(size_t n);
  static void operator delete(void* p);

  char* name = nullptr;
  char* value = nullptr;  // never null once read
  TagAttribute* next = nullptr;
};

struct TagNode {
  // Reads a start tag and its content from the element text (from its '<'
  // up to the next tag), in place: the node's strings are cut out of the
  // text, which must stay as long as the node. Only the bytes of the text
  // are written, never the one after it.
  TagNode(char* text, size_t length);
  static void* operator new(size_t n);
  static void operator delete(void* p);
  TagNode(const TagNode&) = delete;
  TagNode& operator=(const TagNode&) = delete;

  // The value of the first attribute with exactly this key, or null.
  const char* GetAttribute(const char* key) const;
  // Compares a closing tag with this element's name and reports a mismatch.
  void CheckClose(const char* text) const;
  void CheckClose(const char* text, size_t length) const;

  char* name = nullptr;
  char* content = nullptr;  // null when there is none
  unsigned char closed = 0;
  int depth = 0;  // 0 at the top level
  TagAttribute* attributes = nullptr;
  TagNode* parent = nullptr;
  TagNode* firstChild = nullptr;
  TagNode* prev = nullptr;
  TagNode* next = nullptr;
};

class TagFile {
 public:
  // Reads and parses the file at once; root stays null when nothing could
  // be read.
  explicit TagFile(const char* path);
  // Parses data that is already in memory; name is kept as the file name.
  TagFile(const char* name, const char* data, size_t size);
  ~TagFile();
  TagFile(const TagFile&) = delete;
  TagFile& operator=(const TagFile&) = delete;

  void Parse();

  TagNode* root = nullptr;
  char* fileName = nullptr;

 private:
  // Holds the file's text and the tree's nodes.
  std::unique_ptr<TagArena> arena_;
  // Parses within the tree's limit; without a root when it is reached.
  void ParseData(char* data, size_t size);
  void ParseTree(char* data, size_t size);
};

// Parses the file and, when it gives a root element, calls
// read(root, directory) with the file's directory (ending in '/'), against
// which the files that its elements name are resolved.
void ReadTagFile(const char* path, void (*read)(void* context, TagNode* root, const char* directory),
                 void* context);
template <class Read>
void ReadTagFile(const char* path, Read read) {
  ReadTagFile(path, [](void* context, TagNode* root, const char* directory) {
    (*static_cast<Read*>(context))(root, directory);
  }, &read);
}
