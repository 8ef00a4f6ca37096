// The number index of a list: filed from the list's nodes, answering as a walk would.
#include "document/ListIndex.h"

#include <algorithm>
#include <cstdint>

#include "document/TavoList.h"
#include "objects/TavoObject.h"

namespace {

// Stamps are handed out by every index from one count, so that no two
// nodes, of any list, are ever given the same one.
uint64_t TheStamp = 0;

// A build restarts before its stamps outgrow an entry's 31 bits.
constexpr uint64_t kMostFiled = (uint64_t{1} << 31) - 1;

// The table is grown past this load (four fifths).
bool TooFull(size_t used, size_t capacity) { return used * 5 > capacity * 4; }

}  // namespace

size_t ListIndex::Home(int key) const {
  // Multiplying by 2^32 / phi spreads runs of numbers over the table.
  return (static_cast<uint32_t>(key) * 2654435769u) >> shift_;
}

bool ListIndex::Live(const ListNode* node, uint32_t filed) const {
  return NodeStamp(node) == base_ + filed && node->element;
}

ListIndex::Slot* ListIndex::Chunked(int key, bool create) {
  if (key < 0) return nullptr;
  const int64_t chunk = key >> kChunkBits;
  const size_t at = static_cast<size_t>(key) & (kChunk - 1);
  if (chunks_.empty()) {
    if (!create || keysFiled_ < kDirectFrom) return nullptr;
    firstChunk_ = chunk;
  } else if (chunk < firstChunk_) {
    return nullptr;
  }
  const size_t i = static_cast<size_t>(chunk - firstChunk_);
  if (i < chunks_.size() && chunks_[i]) return &chunks_[i][at];
  if (!create || (i + 1) * kChunk > 2 * keysFiled_) return nullptr;
  if (i >= chunks_.size()) chunks_.resize(std::max(i + 1, chunks_.size() * 2));
  chunks_[i].reset(new Slot[kChunk]());
  ++chunkCount_;
  return &chunks_[i][at];
}

ListIndex::Slot* ListIndex::Lookup(int key, Slot** chunked) {
  // A key is filed in one place: its chunk's slot when that was there
  // before the key, else the hashed table.
  Slot* slot = Chunked(key, false);
  if (chunked) *chunked = slot;
  if (slot && slot->node) return slot;
  return used_ && key >= hashedLow_ && key <= hashedHigh_ ? Hashed(key) : nullptr;
}

ListIndex::Slot* ListIndex::Hashed(int key) {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  for (size_t i = Home(key);; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (!slot.node) return nullptr;
    if (slot.key == key) return &slot;
  }
}

void* ListIndex::Find(const TavoList& list, int n) {
  Sync(list);
  // The number found last is asked for again and again (the page of every
  // unit). Its node is still the first for it while it is live in this
  // build: any node put before it, or any number changed, starts a new one.
  if (last_.node && last_.key == n && last_.base == base_ && Live(last_.node, last_.filed))
    if (void* result = match_(last_.node->element, n)) return result;
  Slot* slot = Lookup(n);
  if (!slot) return nullptr;
  // Entries whose node went, or whose element no longer answers, are
  // dropped on the way: an element that gains a number again moves the
  // epoch, and the index starts again.
  for (;;) {
    if (Live(slot->node, slot->filed))
      if (void* result = match_(slot->node->element, n)) {
        last_ = {slot->node, slot->filed, n, base_};
        return result;
      }
    if (!slot->later) {
      Erase(slot);
      return nullptr;
    }
    auto found = later_.find(n);
    Later* later = &found->second;
    const Entry next = later->entries[later->front++];
    slot->node = next.node;
    slot->filed = next.filed;
    if (later->front == later->entries.size()) {
      later_.erase(found);
      slot->later = 0;
    } else if (later->front * 2 > later->entries.size()) {
      later->entries.erase(later->entries.begin(), later->entries.begin() + later->front);
      later->front = 0;
    }
  }
}

void ListIndex::Nodes(const TavoList& list, int n, std::vector<Filed>& out) {
  Sync(list);
  const Slot* slot = Lookup(n);
  if (!slot) return;
  // Stamps are handed out in list order: the index starts again whenever
  // nodes are put anywhere but at the end.
  if (Live(slot->node, slot->filed)) out.push_back({NodeStamp(slot->node), slot->node});
  if (!slot->later) return;
  const Later& later = later_.find(n)->second;
  for (size_t i = later.front; i < later.entries.size(); ++i) {
    const Entry& entry = later.entries[i];
    if (Live(entry.node, entry.filed)) out.push_back({NodeStamp(entry.node), entry.node});
  }
}

void ListIndex::Forget(ListNode* node) {
  if (!built_) return;
  if (node == lastIndexed_) lastIndexed_ = node->prev;
}

void ListIndex::Sync(const TavoList& list) { SyncSome(list, SIZE_MAX); }

bool ListIndex::SyncSome(const TavoList& list, size_t most) {
  if (!built_ || shape_ != list.Shape() || epoch_ != TheNumberEpoch) Restart(list);
  // Only appends since: index the new tail (the whole list after a restart).
  ListNode* node = lastIndexed_ ? lastIndexed_->next : list.Head();
  for (; node && most > 0; node = node->next, --most) {
    if (TheStamp + 1 - base_ > kMostFiled) {
      Restart(list);
      node = list.Head();
    }
    Add(node);
  }
  return node == nullptr;
}

void ListIndex::Restart(const TavoList& list) {
  // Room for the keys filed before the chunks start; a list that shrank
  // gives its tables back.
  size_t capacity = 8;
  const size_t hashed = std::min(static_cast<size_t>(list.Count()), size_t{kDirectFrom});
  while (TooFull(hashed, capacity)) capacity *= 2;
  Resize(0);
  Resize(capacity);
  chunks_.clear();
  chunkCount_ = 0;
  keysFiled_ = 0;
  later_.clear();
  lastIndexed_ = nullptr;
  built_ = true;
  base_ = TheStamp;
  shape_ = list.Shape();
  epoch_ = TheNumberEpoch;
}

void ListIndex::Add(ListNode* node) {
  lastIndexed_ = node;
  NodeStamp(node) = ++TheStamp;
  if (!node->element) return;
  const uint32_t filed = static_cast<uint32_t>(NodeStamp(node) - base_);
  scratch_.clear();
  keys_(node->element, scratch_);
  if (scratch_.size() > 1) {  // most elements answer for their own number alone
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  }
  for (int key : scratch_) File(key, node, filed);
}

void ListIndex::File(int key, ListNode* node, uint32_t filed) {
  ++keysFiled_;
  Slot* chunked;
  if (Slot* slot = Lookup(key, &chunked)) {
    // A number filed again after its only node went (an object deleted and
    // sent again) takes the slot back.
    if (!slot->later && !Live(slot->node, slot->filed)) {
      slot->node = node;
      slot->filed = filed;
      return;
    }
    later_[key].entries.push_back({node, filed});
    slot->later = 1;
    return;
  }
  if (!chunked) chunked = Chunked(key, true);
  if (chunked) {
    *chunked = Slot{node, key, filed, 0};
    return;
  }
  if (TooFull(used_ + 1, slots_.size())) Resize(std::max<size_t>(8, slots_.size() * 2));
  const size_t mask = slots_.size() - 1;
  size_t i = Home(key);
  while (slots_[i].node) i = (i + 1) & mask;
  slots_[i] = Slot{node, key, filed, 0};
  if (used_++ == 0 || key < hashedLow_) hashedLow_ = key;
  if (used_ == 1 || key > hashedHigh_) hashedHigh_ = key;
}

void ListIndex::Erase(Slot* slot) {
  if (slots_.empty() || slot < slots_.data() || slot >= slots_.data() + slots_.size()) {
    slot->node = nullptr;  // in a chunk
    return;
  }
  // Linear probing without tombstones: each later slot of the run that may
  // sit in the hole moves back into it.
  const size_t mask = slots_.size() - 1;
  size_t hole = static_cast<size_t>(slot - slots_.data());
  for (size_t i = (hole + 1) & mask; slots_[i].node; i = (i + 1) & mask) {
    if (((i - Home(slots_[i].key)) & mask) < ((i - hole) & mask)) continue;
    slots_[hole] = slots_[i];
    hole = i;
  }
  slots_[hole].node = nullptr;
  --used_;
}

void ListIndex::Resize(size_t capacity) {
  std::vector<Slot> old;
  old.swap(slots_);
  used_ = 0;
  if (capacity == 0) return;
  slots_.assign(capacity, Slot{nullptr, 0, 0, 0});
  shift_ = 32;
  for (size_t c = capacity; c > 1; c /= 2) --shift_;
  const size_t mask = capacity - 1;
  for (const Slot& slot : old) {
    if (!slot.node) continue;
    size_t i = Home(slot.key);
    while (slots_[i].node) i = (i + 1) & mask;
    slots_[i] = slot;
    ++used_;
  }
}
