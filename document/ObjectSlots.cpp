// Objects to slots in chunks of open addressing, split one at a time as they fill.
#include "document/ObjectSlots.h"

#include <new>

namespace {
constexpr size_t kMask = ObjectSlots::kChunkPairs - 1;
// A chunk is split no further than this: the hashes of distinct objects
// differ in some bit above it long before.
constexpr unsigned kDeepest = 56;
}  // namespace

ObjectSlots::ObjectSlots() { directory_.push_back(new Chunk{0}); }

ObjectSlots::~ObjectSlots() {
  // A chunk of depth d stands in the 1 << (depth_ - d) entries from its first.
  for (size_t i = 0; i < directory_.size();) {
    Chunk* chunk = directory_[i];
    i += size_t{1} << (depth_ - chunk->depth);
    delete chunk;
  }
}

// Every bit of the address reaches every bit of the hash: the top bits
// pick the chunk, the low bits the place in it.
uint64_t ObjectSlots::Hash(const DrawObject* object) {
  uint64_t x = reinterpret_cast<uintptr_t>(object);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

size_t ObjectSlots::Home(uint64_t hash) { return hash & kMask; }

ObjectSlots::Chunk* ObjectSlots::ChunkOf(uint64_t hash) const {
  return directory_[depth_ ? hash >> (64 - depth_) : 0];
}

size_t ObjectSlots::Chunks() const {
  size_t count = 0;
  for (size_t i = 0; i < directory_.size(); i += size_t{1} << (depth_ - directory_[i]->depth))
    ++count;
  return count;
}

uint32_t ObjectSlots::Find(const DrawObject* object) const {
  const uint64_t hash = Hash(object);
  return FindIn(ChunkOf(hash), object, hash);
}

uint32_t ObjectSlots::FindIn(const Chunk* chunk, const DrawObject* object, uint64_t hash) {
  // A chunk is never full, so every walk meets an empty pair.
  for (size_t at = Home(hash);; at = (at + 1) & kMask) {
    const Pair& pair = chunk->pairs[at];
    if (pair.object == object) return pair.slot;
    if (!pair.object) return kNone;
  }
}

void ObjectSlots::Place(Chunk* chunk, const Pair& pair, uint64_t hash) {
  size_t at = Home(hash);
  while (chunk->pairs[at].object) at = (at + 1) & kMask;
  chunk->pairs[at] = pair;
  ++chunk->used;
}

bool ObjectSlots::Add(const DrawObject* object, uint32_t slot) {
  const uint64_t hash = Hash(object);
  Chunk* chunk = ChunkOf(hash);
  if (FindIn(chunk, object, hash) != kNone) return false;
  // Split until the object's chunk has room: its pairs may all go one way.
  while (chunk->used >= kMostPairs && chunk->depth < kDeepest) {
    Split(chunk);
    chunk = ChunkOf(hash);
  }
  if (chunk->used >= kChunkPairs - 1) throw std::bad_alloc();
  Place(chunk, Pair{object, slot}, hash);
  ++size_;
  return true;
}

void ObjectSlots::Split(Chunk* full) {
  Chunk* low = new Chunk{full->depth + 1};
  Chunk* high;
  try {
    high = new Chunk{full->depth + 1};
    if (full->depth == depth_) {
      // Each entry becomes two side by side.
      std::vector<Chunk*> doubled(directory_.size() * 2);
      for (size_t i = 0; i < doubled.size(); ++i) doubled[i] = directory_[i / 2];
      directory_.swap(doubled);
      ++depth_;
    }
  } catch (...) {
    delete low;
    throw;
  }
  const unsigned bit = 63 - full->depth;  // the first bit below those they share
  uint64_t any = 0;
  for (const Pair& pair : full->pairs) {
    if (!pair.object) continue;
    const uint64_t hash = Hash(pair.object);
    any = hash;
    Place((hash >> bit) & 1 ? high : low, pair, hash);
  }
  // The full chunk's entries: the first half takes the low chunk.
  const size_t span = size_t{1} << (depth_ - full->depth);
  const size_t first = (any >> (64 - depth_)) & ~(span - 1);
  for (size_t i = 0; i < span; ++i) directory_[first + i] = i < span / 2 ? low : high;
  delete full;
}

void ObjectSlots::Erase(const DrawObject* object) {
  const uint64_t hash = Hash(object);
  Chunk* chunk = ChunkOf(hash);
  size_t hole = Home(hash);
  while (chunk->pairs[hole].object != object) {
    if (!chunk->pairs[hole].object) return;
    hole = (hole + 1) & kMask;
  }
  // Pairs after the hole that may not stand before their home move back
  // into it, so that every walk still meets them before an empty pair.
  for (size_t at = (hole + 1) & kMask; chunk->pairs[at].object; at = (at + 1) & kMask) {
    const size_t home = Home(Hash(chunk->pairs[at].object));
    // Stays when its home lies after the hole, up to where it stands.
    const bool stays = hole <= at ? (home > hole && home <= at) : (home > hole || home <= at);
    if (stays) continue;
    chunk->pairs[hole] = chunk->pairs[at];
    hole = at;
  }
  chunk->pairs[hole] = Pair{};
  --chunk->used;
  --size_;
}
