// An index from numbers to the nodes of one list, for lists long enough
// that walking them for every look-up would cost too much. It answers
// exactly as a walk from the head would: the first node, in list order,
// whose element answers for the number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct ListNode;
class TavoList;

class ListIndex {
 public:
  // Appends to keys every number the element may answer for.
  using Keys = void (*)(void* element, std::vector<int>& keys);
  // What the element gives for the number (itself, a part of it), or null.
  using Match = void* (*)(void* element, int n);

  ListIndex(Keys keys, Match match) : keys_(keys), match_(match) {}

  // What the first matching element of the list gives, or null.
  void* Find(const TavoList& list, int n);
  // A node and a key that grows in list order.
  struct Filed {
    uint64_t order;
    ListNode* node;
  };
  // Every live node filed under n, in list order, appended to out; the
  // caller checks what each element answers.
  void Nodes(const TavoList& list, int n, std::vector<Filed>& out);
  // Indexes up to `most` of the nodes not indexed yet; true when none is
  // left. Look-ups index the rest themselves: this lets idle time do it.
  bool SyncSome(const TavoList& list, size_t most);
  // The list calls this before it releases a node.
  void Forget(ListNode* node);

  // Numbers are filed in chunks of kChunk slots, each slot at its number,
  // once kDirectFrom keys are filed: a table that grows only adds chunks
  // and never files its entries again. A chunk is made only while the
  // chunks reach no further than two numbers for each key filed, so that
  // numbers far apart (from anyone on the network) cost no more than a
  // few slots each; those go to a table hashed by number.
  static constexpr unsigned kChunkBits = 10;
  static constexpr size_t kChunk = size_t{1} << kChunkBits;
  static constexpr uint64_t kDirectFrom = 1024;
  // Slots held, in the chunks and the hashed table: for the tests of
  // growth and of hostile numbers.
  size_t ChunkSlots() const { return chunkCount_ * kChunk; }
  size_t HashedSlots() const { return slots_.size(); }

 private:
  // A node filed under a number: `filed` is the stamp the node was given,
  // less base_. A node that is released has its stamp cleared, and one
  // indexed again gets a new stamp, so an entry left behind matches no
  // node, even one at the same address.
  struct Entry {
    ListNode* node;
    uint32_t filed;
  };
  // The table holds the first node of each number in place; only numbers
  // filed more than once have the rest in later_.
  struct Slot {
    ListNode* node;  // null: empty
    int key;
    uint32_t filed : 31;
    uint32_t later : 1;
  };
  struct Later {
    std::vector<Entry> entries;  // in list order from front
    size_t front = 0;
  };

  void Sync(const TavoList& list);
  void Restart(const TavoList& list);  // nothing indexed
  void Add(ListNode* node);
  void File(int key, ListNode* node, uint32_t filed);
  // chunked, when given, gets the key's slot in its chunk, filled or not
  // (null when it has none).
  Slot* Lookup(int key, Slot** chunked = nullptr);
  Slot* Hashed(int key);
  // The key's slot in its chunk, the chunk made when create and the bound
  // allows it; null when the key has none.
  Slot* Chunked(int key, bool create);
  void Erase(Slot* slot);
  void Resize(size_t capacity);
  size_t Home(int key) const;
  bool Live(const ListNode* node, uint32_t filed) const;

  Keys keys_;
  Match match_;
  std::vector<Slot> slots_;  // open addressing, a power of two long
  size_t used_ = 0;
  // chunks_[i] holds the numbers from (firstChunk_ + i) * kChunk on.
  std::vector<std::unique_ptr<Slot[]>> chunks_;
  int64_t firstChunk_ = 0;
  size_t chunkCount_ = 0;
  uint64_t keysFiled_ = 0;  // since the restart
  // Every key in the hashed table lies between these (rising numbers past
  // the first keys are never looked for there).
  int hashedLow_ = 0, hashedHigh_ = -1;
  unsigned shift_ = 32;
  std::unordered_map<int, Later> later_;
  // The last number found and the node that answered, in the build of base.
  struct Found {
    ListNode* node = nullptr;
    uint32_t filed = 0;
    int key = 0;
    uint64_t base = 0;
  };
  Found last_;
  std::vector<int> scratch_;
  ListNode* lastIndexed_ = nullptr;  // every node after it is new
  bool built_ = false;
  uint64_t base_ = 0;   // the stamps of this build are above it
  uint64_t shape_ = 0;  // the list's shape and the numbers' epoch when last in step
  unsigned long epoch_ = 0;
};
