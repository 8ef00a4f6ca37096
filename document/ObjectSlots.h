// A map from objects to the slots of an index, for pages of a million
// objects: pairs kept in place in chunks of open addressing, so that an
// object costs no heap block of its own, and a chunk that fills is split
// in two by one more bit of the objects' hashes, so that growth files
// again only the pairs of that chunk, never the whole map.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class DrawObject;

class ObjectSlots {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  ObjectSlots();
  ~ObjectSlots();
  ObjectSlots(const ObjectSlots&) = delete;
  ObjectSlots& operator=(const ObjectSlots&) = delete;

  // The object's slot, or kNone.
  uint32_t Find(const DrawObject* object) const;
  // Files the object under the slot; false, and nothing changed, when it
  // is filed already. Throws std::bad_alloc when memory runs out.
  bool Add(const DrawObject* object, uint32_t slot);
  // Forgets the object; nothing when it is not filed.
  void Erase(const DrawObject* object);
  size_t Size() const { return size_; }

  // Pairs a chunk holds, and how many it may hold before it is split:
  // for the tests of growth.
  static constexpr unsigned kChunkBits = 8;
  static constexpr size_t kChunkPairs = size_t{1} << kChunkBits;
  static constexpr size_t kMostPairs = kChunkPairs * 13 / 16;
  size_t Chunks() const;

 private:
  struct Pair {
    const DrawObject* object;  // null: empty
    uint32_t slot;
  };
  struct Chunk {
    unsigned depth;  // the hash bits that all of its objects share
    size_t used = 0;
    Pair pairs[kChunkPairs] = {};
  };
  static uint64_t Hash(const DrawObject* object);
  static size_t Home(uint64_t hash);  // where a pair starts looking in its chunk
  Chunk* ChunkOf(uint64_t hash) const;
  static uint32_t FindIn(const Chunk* chunk, const DrawObject* object, uint64_t hash);
  static void Place(Chunk* chunk, const Pair& pair, uint64_t hash);
  void Split(Chunk* full);

  // By the top depth_ bits of a hash; a chunk of depth d stands in
  // 1 << (depth_ - d) entries side by side.
  std::vector<Chunk*> directory_;
  unsigned depth_ = 0;
  size_t size_ = 0;
};
