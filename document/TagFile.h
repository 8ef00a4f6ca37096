// The tree of a tagged text file: elements with attributes, content and
// nested elements. The reader is lenient: it reports what it cannot match on
// standard output and keeps every element it has read.
#pragma once
#include <cstddef>
#include <memory>

class TagArena;

// Elements nested deeper than this give no object, so that a hostile file
// cannot drive the readers that descend into elements off the stack.
constexpr int kMaxElementDepth = 256;

struct TagAttribute {
  // From the tree's arena while a file is parsed (TagArena.h).
  static void* operator new(size_t n);
  static void operator delete(void* p);

  char* name = nullptr;
  char* value = nullptr;  // never null once read
  TagAttribute* next = nullptr;
};

struct TagNode {
  // Reads a start tag and its content from the element text (from its '<'
  // up to the next tag).
  TagNode(const char* text, size_t length);
  explicit TagNode(const char* text);
  ~TagNode();
  static void* operator new(size_t n);
  static void operator delete(void* p);
  TagNode(const TagNode&) = delete;
  TagNode& operator=(const TagNode&) = delete;

  // The value of the first attribute with exactly this key, or null.
  const char* GetAttribute(const char* key) const;
  // Compares a closing tag with this element's name and reports a mismatch.
  void CheckClose(const char* text) const;

  char* name = nullptr;
  char* content = nullptr;  // null when there is none
  unsigned char closed = 0;
  TagAttribute* attributes = nullptr;
  TagNode* parent = nullptr;
  TagNode* firstChild = nullptr;
  TagNode* prev = nullptr;
  TagNode* next = nullptr;
  int depth = 0;  // 0 at the top level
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
  // Holds the tree's nodes and texts; released after them.
  std::unique_ptr<TagArena> arena_;
  void ParseData(char* data, size_t size);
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
