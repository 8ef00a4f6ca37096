#include "document/ListIndex.h"

#include <algorithm>
#include <cstdint>

#include "document/TavoList.h"
#include "objects/TavoObject.h"

void* ListIndex::Find(const TavoList& list, int n) {
  Sync(list);
  auto found = buckets_.find(n);
  if (found == buckets_.end()) return nullptr;
  Bucket& bucket = found->second;
  // Entries whose node went, or whose element no longer answers, are
  // dropped on the way: an element that gains a number again moves the
  // epoch, and the index starts again.
  for (;;) {
    if (Live(bucket.first))
      if (void* result = match_(bucket.first.node->element, n)) return result;
    if (bucket.more.empty()) {
      buckets_.erase(found);
      return nullptr;
    }
    bucket.first = bucket.more.front();
    bucket.more.erase(bucket.more.begin());
  }
}

void ListIndex::Nodes(const TavoList& list, int n, std::vector<Filed>& out) {
  Sync(list);
  auto found = buckets_.find(n);
  if (found == buckets_.end()) return;
  const Bucket& bucket = found->second;
  // Sequence numbers are handed out in list order: the index starts again
  // whenever nodes are put anywhere but at the end.
  if (Live(bucket.first)) out.push_back({bucket.first.seq, bucket.first.node});
  for (const Entry& entry : bucket.more)
    if (Live(entry)) out.push_back({entry.seq, entry.node});
}

void ListIndex::Forget(ListNode* node) {
  if (!built_) return;
  live_.erase(node);
  if (node == lastIndexed_) lastIndexed_ = node->prev;
}

bool ListIndex::Live(const Entry& entry) const {
  auto found = live_.find(entry.node);
  return found != live_.end() && found->second == entry.seq && entry.node->element;
}

void ListIndex::Sync(const TavoList& list) { SyncSome(list, SIZE_MAX); }

bool ListIndex::SyncSome(const TavoList& list, size_t most) {
  if (!built_ || shape_ != list.Shape() || epoch_ != TheNumberEpoch) Restart(list);
  // Only appends since: index the new tail (the whole list after a restart).
  ListNode* node = lastIndexed_ ? lastIndexed_->next : list.Head();
  for (; node && most > 0; node = node->next, --most) Add(node);
  return node == nullptr;
}

void ListIndex::Restart(const TavoList& list) {
  buckets_.clear();
  live_.clear();
  lastIndexed_ = nullptr;
  built_ = true;
  shape_ = list.Shape();
  epoch_ = TheNumberEpoch;
}

void ListIndex::Add(ListNode* node) {
  lastIndexed_ = node;
  const uint64_t seq = nextSeq_++;
  live_[node] = seq;
  if (!node->element) return;
  scratch_.clear();
  keys_(node->element, scratch_);
  std::sort(scratch_.begin(), scratch_.end());
  scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  for (int key : scratch_) {
    auto inserted = buckets_.try_emplace(key, Bucket{{node, seq}, {}});
    if (!inserted.second) inserted.first->second.more.push_back({node, seq});
  }
}
