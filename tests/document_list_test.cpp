#include <gtest/gtest.h>

#include <cstring>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/AddressSanitizer.h"
#ifdef TAVO_ASAN
#include <sanitizer/asan_interface.h>
#endif

#include "document/ListIndex.h"
#include "base/NodeSlabs.h"
#include "document/TavoList.h"

namespace {

class PlainList : public TavoList {
 public:
  int GetType() override { return 0; }
};

// Elements are the addresses of these characters, so a list prints as text.
char pool[] = "abcdefgh";
void* E(char c) { return &pool[c - 'a']; }

void Fill(TavoList* list, const std::string& text) {
  for (char c : text) list->Append(E(c));
}

std::string Text(const TavoList& list) {
  std::string text;
  list.ForEach([&](void* e) { text += *static_cast<char*>(e); });
  return text;
}

// The links both ways must agree with what Count and At report.
void ExpectConsistent(const TavoList& list) {
  int n = 0;
  const ListNode* prev = nullptr;
  for (const ListNode* node = list.Head(); node; node = node->next, ++n) {
    EXPECT_EQ(node->prev, prev);
    EXPECT_EQ(list.At(n), node->element);
    prev = node;
  }
  EXPECT_EQ(list.Tail(), prev);
  EXPECT_EQ(list.Count(), n);
}

TEST(TavoList, StartsEmptyWithNumberMinusOne) {
  PlainList list;
  EXPECT_EQ(list.Number(), -1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Head(), nullptr);
  EXPECT_EQ(list.Clone(), nullptr);
  int length = 7;
  EXPECT_EQ(list.Encode(0, &length), nullptr);
  int counter = 17;
  list.SetNumber(&counter);
  EXPECT_EQ(list.Number(), 17);
  EXPECT_EQ(counter, 17);
}

TEST(TavoList, InsertPositions) {
  struct Case {
    std::string start;
    int position;
    std::string after;
  } cases[] = {
      {"", 0, "x"},   {"", 5, "x"},     {"", -3, "x"},   {"abc", 0, "xabc"},
      {"abc", 1, "axbc"}, {"abc", 2, "abxc"}, {"abc", 3, "abcx"}, {"abc", 9, "abcx"},
      {"abc", -1, "abcx"},
  };
  for (const Case& c : cases) {
    PlainList list;
    Fill(&list, c.start);
    list.Insert(&pool[7] /* 'h' */, c.position);
    std::string expected = c.after;
    for (char& ch : expected)
      if (ch == 'x') ch = 'h';
    EXPECT_EQ(Text(list), expected) << c.start << " at " << c.position;
    ExpectConsistent(list);
  }
  PlainList list;
  list.Prepend(E('b'));
  list.Prepend(E('a'));
  list.Append(E('c'));
  EXPECT_EQ(Text(list), "abc");
  ExpectConsistent(list);
}

TEST(TavoList, DeleteReturnsTheElementOrReportsAMissingPosition) {
  struct Case {
    std::string start;
    int position;
    bool found;
    std::string after;
  } cases[] = {
      {"a", 0, true, ""},     {"abc", 0, true, "bc"}, {"abc", 1, true, "ac"},
      {"abc", 2, true, "ab"}, {"abc", 3, false, "abc"}, {"abc", -1, false, "abc"},
      {"", 0, false, ""},
  };
  for (const Case& c : cases) {
    PlainList list;
    Fill(&list, c.start);
    list.current = 1;
    testing::internal::CaptureStderr();
    void* element = list.Delete(c.position);
    std::string err = testing::internal::GetCapturedStderr();
    if (c.found) {
      EXPECT_EQ(element, E(c.start[c.position]));
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(element, nullptr);
      EXPECT_EQ(err, "TavoList::delete: pos doesn't exist!\n");
    }
    EXPECT_EQ(Text(list), c.after);
    EXPECT_EQ(list.current, 1) << "the list never moves current itself";
    ExpectConsistent(list);
  }
}

TEST(TavoList, AtFindCountAndCurrent) {
  PlainList list;
  Fill(&list, "abca");
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(list.At(4), nullptr);
  EXPECT_EQ(list.At(3), E('a'));
  EXPECT_EQ(list.Find(E('a')), 0) << "a pointer held twice is found first";
  EXPECT_EQ(list.Find(E('c')), 2);
  EXPECT_EQ(list.Find(E('h')), -1);

  list.current = 2;
  for (int bad : {-1, 5}) {
    list.SetCurrent(bad);
    EXPECT_EQ(list.Current(), 2);
  }
  list.SetCurrent(4);  // Count itself is accepted
  EXPECT_EQ(list.Current(), 4);
  list.SetCurrent(0);
  EXPECT_EQ(list.Current(), 0);
}

TEST(TavoList, ForEachSkipsNullElements) {
  PlainList list;
  list.Append(E('a'))->Append(nullptr)->Append(E('b'));
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(Text(list), "ab");
}

TEST(TavoList, AppendAllKeepsTheOtherListsOrder) {
  PlainList a, b;
  Fill(&a, "ab");
  Fill(&b, "cde");
  a.AppendAll(&b);
  EXPECT_EQ(Text(a), "abcde");
  EXPECT_EQ(Text(b), "cde");
}

TEST(TavoList, Swap) {
  struct Case {
    std::string start;
    int a, b;
    int result;
    std::string after;
  } cases[] = {
      {"abcd", 0, 9, 0, "dbca"},  // past the end: the last element
      {"abcd", 3, 0, 0, "dbca"},  {"abcd", 1, 2, 0, "acbd"},
      {"abcd", 3, 6, 1, "abcd"},  // the smaller position is the last one
      {"abcd", 2, 2, 1, "abcd"},  {"abcd", -1, 2, 1, "abcd"},
      {"abcd", 1, -2, 1, "abcd"}, {"a", 0, 1, 1, "a"},
      {"", 0, 1, 1, ""},
  };
  for (const Case& c : cases) {
    PlainList list;
    Fill(&list, c.start);
    EXPECT_EQ(list.Swap(c.a, c.b), c.result) << c.start << " " << c.a << "," << c.b;
    EXPECT_EQ(Text(list), c.after);
  }
}

TEST(TavoList, MoveToFrontAndBack) {
  struct Case {
    bool front;
    std::string start;
    char element;
    int result;
    std::string after;
  } cases[] = {
      {true, "abcd", 'c', 0, "cabd"}, {true, "abcd", 'a', 1, "abcd"},
      {true, "abcd", 'h', 1, "abcd"}, {true, "a", 'a', 1, "a"},
      {true, "abcb", 'b', 0, "bacb"},  // the first b moves
      {false, "abcd", 'b', 0, "acdb"}, {false, "abcd", 'd', 0, "abcd"},
      {false, "abcd", 'h', 1, "abcd"}, {false, "a", 'a', 1, "a"},
  };
  for (const Case& c : cases) {
    PlainList list;
    Fill(&list, c.start);
    int result = c.front ? list.MoveToFront(E(c.element)) : list.MoveToBack(E(c.element));
    EXPECT_EQ(result, c.result) << c.front << " " << c.start << " " << c.element;
    EXPECT_EQ(Text(list), c.after) << c.front << " " << c.start << " " << c.element;
  }
}

TEST(TavoList, Rotations) {
  PlainList list;
  list.RotateFirstToBack();
  list.RotateLastToFront();
  EXPECT_EQ(list.Count(), 0);
  Fill(&list, "abc");
  list.RotateFirstToBack();
  EXPECT_EQ(Text(list), "bca");
  list.RotateLastToFront();
  EXPECT_EQ(Text(list), "abc");
  ExpectConsistent(list);

  // The last pointer is also held earlier: the earliest occurrence goes.
  PlainList twice;
  Fill(&twice, "abca");
  twice.RotateLastToFront();
  EXPECT_EQ(Text(twice), "abca");
  EXPECT_EQ(twice.Count(), 4);
  Fill(&twice, "d");
  twice.RotateLastToFront();
  EXPECT_EQ(Text(twice), "dabca");
}

TEST(TavoList, MoveAndInsertCopy) {
  struct Case {
    bool copy;
    int from, to;
    std::string after;
    bool message;
  } cases[] = {
      {false, 0, 2, "bcad", false}, {false, 3, 0, "dabc", false},
      {false, 1, 1, "abcd", false}, {false, 4, 0, "abcd", false},
      {false, 0, 4, "abcd", false}, {false, -1, 2, "abcd", true},
      {false, 1, -1, "acdb", false},  // a negative target appends
      {true, 0, 2, "abacd", false},   {true, 3, 0, "dabcd", false},
      {true, 7, 0, "abcd", false},    {true, 1, 9, "abcdb", false},
  };
  for (const Case& c : cases) {
    PlainList list;
    Fill(&list, "abcd");
    testing::internal::CaptureStderr();
    if (c.copy) list.InsertCopy(c.from, c.to);
    else list.Move(c.from, c.to);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Text(list), c.after) << c.copy << " " << c.from << "->" << c.to;
    EXPECT_EQ(!err.empty(), c.message);
    ExpectConsistent(list);
  }
}

// Cached look-ups must never go stale: mixing every kind of change with
// positional reads gives the same answers as a plain vector.
TEST(TavoList, RandomChangesAgreeWithAVector) {
  PlainList list;
  std::vector<void*> model;
  unsigned seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int step = 0; step < 4000; ++step) {
    int n = static_cast<int>(model.size());
    void* e = E(static_cast<char>('a' + next(8)));
    switch (next(6)) {
      case 0: list.Append(e); model.push_back(e); break;
      case 1: list.Prepend(e); model.insert(model.begin(), e); break;
      case 2: {
        int p = next(n + 2) - 1;
        list.Insert(e, p);
        if (p <= 0 && n > 0 && p == 0) model.insert(model.begin(), e);
        else if (p > 0 && p < n) model.insert(model.begin() + p, e);
        else model.push_back(e);
        break;
      }
      case 3:
        if (n) {
          int p = next(n);
          EXPECT_EQ(list.Delete(p), model[p]);
          model.erase(model.begin() + p);
        }
        break;
      default:
        if (n) {
          int p = next(n);
          EXPECT_EQ(list.At(p), model[p]);
        }
    }
    ASSERT_EQ(list.Count(), static_cast<int>(model.size()));
  }
  for (size_t i = 0; i < model.size(); ++i) EXPECT_EQ(list.At(static_cast<int>(i)), model[i]);
  ExpectConsistent(list);
}

}  // namespace

// The index of numbers built a piece at a time answers as a walk does: the
// first node in list order, new tails, removals and a changed shape
// included.
namespace {
void CharKeys(void* e, std::vector<int>& out) { out.push_back(*static_cast<char*>(e)); }
void* CharMatch(void* e, int n) { return *static_cast<char*>(e) == n ? e : nullptr; }
}  // namespace

TEST(ListIndex, BuiltInPiecesAnswersAsAWalk) {
  PlainList list;
  Fill(&list, "abcdefgh");
  ListIndex& index = list.NumberIndex(CharKeys, CharMatch);
  EXPECT_FALSE(index.SyncSome(list, 3));
  EXPECT_FALSE(index.SyncSome(list, 3));
  EXPECT_TRUE(index.SyncSome(list, 3));
  for (char c : std::string("abcdefgh")) EXPECT_EQ(index.Find(list, c), E(c)) << c;
  Fill(&list, "c");  // a repeat: the first still answers
  EXPECT_TRUE(index.SyncSome(list, 1));
  EXPECT_EQ(index.Find(list, 'c'), E('c'));
  list.Delete(0);
  EXPECT_EQ(index.Find(list, 'a'), nullptr);
  EXPECT_TRUE(index.SyncSome(list, 1));
  list.Prepend(E('a'));  // a new shape starts the index again
  EXPECT_FALSE(index.SyncSome(list, 4));
  EXPECT_EQ(index.Find(list, 'a'), E('a'));
  EXPECT_TRUE(index.SyncSome(list, 1));
}

// Numbers held in ints, for many more numbers than the characters give.
namespace {
void IntKeys(void* e, std::vector<int>& out) { out.push_back(*static_cast<int*>(e)); }
void* IntMatch(void* e, int n) { return *static_cast<int*>(e) == n ? e : nullptr; }

// The nodes a walk finds for n, in list order.
std::vector<ListNode*> WalkNodes(const TavoList& list, int n) {
  std::vector<ListNode*> nodes;
  for (ListNode* node = list.Head(); node; node = node->next)
    if (node->element && *static_cast<int*>(node->element) == n) nodes.push_back(node);
  return nodes;
}

std::vector<ListNode*> IndexNodes(ListIndex& index, const TavoList& list, int n) {
  std::vector<ListIndex::Filed> filed;
  index.Nodes(list, n, filed);
  std::vector<ListNode*> nodes;
  for (size_t i = 0; i < filed.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(filed[i - 1].order, filed[i].order) << n;
    }
    nodes.push_back(filed[i].node);
  }
  return nodes;
}
}  // namespace

// Numbers far apart, negative and at the ends of int, filed a few at a time
// between look-ups, so that the table grows while it is in use.
TEST(ListIndex, GrowsWhileFilledAndFindsEveryNumber) {
  PlainList list;
  ListIndex& index = list.NumberIndex(IntKeys, IntMatch);
  std::vector<int> numbers = {INT32_MIN, INT32_MAX, 0, -1};
  for (int i = 1; i < 5000; ++i) numbers.push_back(i % 2 ? i * 7919 : -i * 65536);
  for (size_t i = 0; i < numbers.size(); ++i) {
    list.Append(&numbers[i]);
    if (i % 97 == 0) {
      index.SyncSome(list, 13);
      ASSERT_EQ(index.Find(list, numbers[i / 2]), &numbers[i / 2]) << i;
    }
  }
  for (int& n : numbers) ASSERT_EQ(index.Find(list, n), &n) << n;
  for (int absent : {1, 2, 7920, -65535, INT32_MIN + 1})
    EXPECT_EQ(index.Find(list, absent), nullptr) << absent;
}

// Random appends and removals, few numbers or many: a node released is
// used again at once, often for another number, and a number whose nodes
// all went leaves the table while its neighbours in the table stay.
TEST(ListIndex, RandomAppendsAndRemovalsAnswerAsAWalk) {
  struct Case {
    int numbers;  // numbers drawn from 0 .. numbers - 1, or rising when 0
    int steps;
  } cases[] = {{4, 3000}, {300, 6000}, {100000, 6000}, {0, 12000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.numbers);
    PlainList list;
    ListIndex& index = list.NumberIndex(IntKeys, IntMatch);
    std::vector<std::unique_ptr<int>> values;
    unsigned seed = 99;
    auto next = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int step = 0; step < c.steps; ++step) {
      switch (next(5)) {
        case 0:
        case 1:
          // Rising numbers fill the chunks; one in ten goes back a little.
          values.push_back(std::make_unique<int>(
              c.numbers ? next(c.numbers)
                        : static_cast<int>(values.size()) - (next(10) ? 0 : next(40))));
          list.Append(values.back().get());
          break;
        case 2:
          if (list.Count()) list.Delete(next(list.Count()));
          break;
        case 3:
          if (list.Count()) list.Delete(0);
          break;
        default:
          index.SyncSome(list, static_cast<size_t>(next(50)));
      }
      // Numbers of nodes still there and of nodes gone alike.
      for (int probe = 0; probe < 4 && !values.empty(); ++probe) {
        int n = *values[static_cast<size_t>(next(static_cast<int>(values.size())))];
        std::vector<ListNode*> walk = WalkNodes(list, n);
        ASSERT_EQ(index.Find(list, n), walk.empty() ? nullptr : walk.front()->element)
            << "step " << step << " number " << n;
        ASSERT_EQ(IndexNodes(index, list, n), walk) << "step " << step << " number " << n;
      }
    }
  }
}

// The number found last answers again without a look in the table, but
// only while its node is still the first for it. Here one node taken out
// in front of it and another of the same number put in its place start a
// build in which the old node holds the same place and so the same offset
// of its stamp.
TEST(ListIndex, TheNumberFoundLastGivesWayToANodePutInFront) {
  PlainList list;
  int other = 1, first = 5, front = 5;
  list.Append(&other);
  list.Append(&first);
  ListIndex& index = list.NumberIndex(IntKeys, IntMatch);
  ASSERT_EQ(index.Find(list, 5), &first);
  ASSERT_EQ(index.Find(list, 5), &first);
  list.Delete(0);
  list.Prepend(&front);
  EXPECT_EQ(index.Find(list, 5), &front);
  list.Delete(0);  // and once it goes, the one behind answers again
  EXPECT_EQ(index.Find(list, 5), &first);
}

// One number on thousands of nodes among others: each removal of the first
// leaves the next one to answer, and the rest stay in list order.
TEST(ListIndex, ANumberOnManyNodesGivesTheNextAsEachGoes) {
  PlainList list;
  ListIndex& index = list.NumberIndex(IntKeys, IntMatch);
  constexpr int kRepeats = 3000;
  std::vector<int> values(2 * kRepeats);
  for (int i = 0; i < kRepeats; ++i) {
    values[2 * i] = 5;
    values[2 * i + 1] = 1000 + i;
    list.Append(&values[2 * i]);
    list.Append(&values[2 * i + 1]);
  }
  ASSERT_EQ(IndexNodes(index, list, 5).size(), static_cast<size_t>(kRepeats));
  for (int i = 0; i < kRepeats; ++i) {
    ASSERT_EQ(index.Find(list, 5), &values[2 * i]) << i;
    if (i % 251 == 0) {
      std::vector<ListNode*> walk = WalkNodes(list, 5);
      ASSERT_EQ(IndexNodes(index, list, 5), walk) << i;
    }
    ASSERT_EQ(list.Delete(0), &values[2 * i]);
    ASSERT_EQ(index.Find(list, 1000 + i), &values[2 * i + 1]) << i;
    ASSERT_EQ(list.Delete(0), &values[2 * i + 1]);
  }
  EXPECT_EQ(index.Find(list, 5), nullptr);
  EXPECT_TRUE(IndexNodes(index, list, 5).empty());
}

// Numbers as a sender gives them, rising from wherever the receiver came
// in, with now and then one that went before: the table grows by chunks
// while it is looked up, files nothing in the hashed table past its first
// keys, and answers for every number, old and new, as a walk does.
TEST(ListIndex, RisingNumbersGrowByChunksAndAreAllFound) {
  for (int first : {1, 700000, INT32_MAX - 300000}) {
    SCOPED_TRACE(first);
    PlainList list;
    ListIndex& index = list.NumberIndex(IntKeys, IntMatch);
    constexpr int kCount = 200000;
    std::vector<int> numbers(kCount);
    for (int i = 0; i < kCount; ++i) numbers[i] = first + i;
    for (int i = 0; i < kCount; ++i) {
      list.Append(&numbers[i]);
      if (i % 1000 == 999) {
        ASSERT_TRUE(index.SyncSome(list, SIZE_MAX));
        ASSERT_EQ(index.Find(list, numbers[i / 3]), &numbers[i / 3]) << i;
        ASSERT_EQ(index.Find(list, numbers[i] + 1), nullptr) << i;
      }
    }
    for (int& n : numbers) ASSERT_EQ(index.Find(list, n), &n) << n;
    EXPECT_LE(index.HashedSlots(), 4 * ListIndex::kDirectFrom);
    EXPECT_GE(index.ChunkSlots(), static_cast<size_t>(kCount) - ListIndex::kDirectFrom);
    EXPECT_LE(index.ChunkSlots(), static_cast<size_t>(kCount) + ListIndex::kChunk);
  }
}

// A number filed in the hashed table before the chunks reached it (one
// sent far ahead, or among the first keys), filed again once its chunk is
// there, stays where it was: the first node still answers, the nodes come
// in list order, and one removed gives the next.
TEST(ListIndex, ANumberFiledBeforeItsChunkStaysInListOrder) {
  PlainList list;
  ListIndex& index = list.NumberIndex(IntKeys, IntMatch);
  std::vector<int> numbers;
  for (int i = 1; i <= 1500; ++i) numbers.push_back(i);
  numbers.push_back(5000);  // ahead of what the chunks may reach yet
  for (int i = 1501; i <= 6000; ++i) numbers.push_back(i);
  numbers.push_back(7);
  numbers.push_back(5000);
  for (int& n : numbers) list.Append(&n);
  ASSERT_TRUE(index.SyncSome(list, SIZE_MAX));
  ASSERT_GT(index.ChunkSlots(), 0u);
  const std::vector<std::pair<int, size_t>> expected = {{7, 2}, {5000, 3}};
  for (const auto& [n, count] : expected) {
    EXPECT_EQ(index.Find(list, n), &numbers[n == 7 ? 6 : 1500]) << n;
    EXPECT_EQ(IndexNodes(index, list, n), WalkNodes(list, n)) << n;
    EXPECT_EQ(IndexNodes(index, list, n).size(), count) << n;
  }
  list.Delete(6);  // the first 7
  EXPECT_EQ(index.Find(list, 7), &numbers[6001]);
  list.Delete(1499);  // the first 5000
  EXPECT_EQ(index.Find(list, 5000), &numbers[1500 + 3500]);
  EXPECT_EQ(IndexNodes(index, list, 5000), WalkNodes(list, 5000));
}

// Numbers from anyone on the network, far apart: the chunks never hold
// more than two slots for each key filed, the rest go to the hashed
// table, and each number is found; numbers below the first chunk and
// negative ones too.
TEST(ListIndex, NumbersFarApartCostAFewSlotsEach) {
  struct Case {
    const char* name;
    int (*number)(int i);
  } cases[] = {
      {"a chunk apart", [](int i) { return i * static_cast<int>(ListIndex::kChunk); }},
      {"rising then far", [](int i) { return i < 2000 ? i : 2000 + (i - 2000) * 40000; }},
      {"high first", [](int i) { return i < 1030 ? INT32_MAX - i : i * 3; }},
      {"negative and spread", [](int i) { return static_cast<int>(i * 2654435761u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainList list;
    ListIndex& index = list.NumberIndex(IntKeys, IntMatch);
    constexpr int kCount = 50000;
    std::vector<int> numbers(kCount);
    for (int i = 0; i < kCount; ++i) {
      numbers[i] = c.number(i);
      list.Append(&numbers[i]);
      if (i % 4999 == 0) index.SyncSome(list, SIZE_MAX);
    }
    for (int& n : numbers) ASSERT_EQ(index.Find(list, n), &n) << n;
    EXPECT_LE(index.ChunkSlots(), 2 * static_cast<size_t>(kCount) + ListIndex::kChunk);
    EXPECT_LE(index.ChunkSlots() + index.HashedSlots(), 8 * static_cast<size_t>(kCount));
  }
}

// Released blocks stay in their slabs: a stamp in front of each, outside
// the block, stays readable and keeps what it was given, while under
// AddressSanitizer every byte of a released block is poisoned, so that
// any read of one is reported.
TEST(NodeSlabs, AReleasedBlockIsPoisonedWholeAndItsStampKept) {
  struct Node {
    void* a;
    void* b;
    uint64_t c;
  };
  NodeSlabs slabs(sizeof(Node), true);
  std::vector<char*> blocks;
  for (int i = 0; i < 70; ++i) blocks.push_back(static_cast<char*>(slabs.Take()));
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(NodeSlabs::Stamp(blocks[i]), 0u) << i;  // new, across two slabs
    NodeSlabs::Stamp(blocks[i]) = 100 + i;
    std::memset(blocks[i], 0x5a, sizeof(Node));  // the block is the caller's whole
  }
  for (char* block : blocks) slabs.Give(block);
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(NodeSlabs::Stamp(blocks[i]), 100 + i) << i;
#ifdef TAVO_ASAN
    EXPECT_FALSE(__asan_address_is_poisoned(&NodeSlabs::Stamp(blocks[i])));
    for (size_t at = 0; at < sizeof(Node); ++at)
      EXPECT_TRUE(__asan_address_is_poisoned(blocks[i] + at)) << i << " " << at;
#endif
  }
#ifdef TAVO_ASAN
  // Taken again, the whole block is the caller's.
  char* again = static_cast<char*>(slabs.Take());
  EXPECT_EQ(__asan_region_is_poisoned(again, sizeof(Node)), nullptr);
#endif
}
