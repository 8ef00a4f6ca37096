/*
 * Builds a stream of receiver data units from one SeededRandom, drawing in a fixed order so that a
 * seed replays the same bytes. Next takes units from the queued_ deque and, when it is empty,
 * calls Queue, which chooses one builder by a weighted draw out of 1000. Builders that make
 * several related units (a point list's lines, a text's characters, the group-copy sequence) push
 * them all at once, so they leave in order. Units queued as whole skip the one-in-three mutation.
 * Pointer draws from the same source, so interleaving Pointer calls with Next changes what both
 * return.
 */
#include "tools/unitmix/UnitMix.h"

#include <cstring>
#include <limits>
#include <utility>

namespace {

// Font picks from all seven entries with Pick(7), so each comes one time in seven, the unknown
// name included.
const char* const kFonts[] = {
    "Times-Roman", "Helvetica", "Courier-Bold", "Symbol", "Times-BoldItalic", "NoSuchFont", ""};
// QueueObject uses one of these eight by Pick(8) for code 98 four times in five, random text
// otherwise; some have unbalanced braces.
const char* const kFormulas[] = {"a^2+b^2=c^2",
                                 "\\frac{a}{b}",
                                 "\\sqrt[3]{\\sqrt{x}}",
                                 "\\int_{a}^{b} \\sum_{i}^{n} x_{i}^{2}",
                                 "\\lim_{n} \\alpha \\pm",
                                 "^{^{^{^{z}}}}{}^{]{",
                                 "\\foo a/*b |x| \\sqrt  {x}",
                                 ""};
// Names that must never be read, whatever is in the directory.
const char* const kForbiddenNames[] = {
    "", "../outside.wb", "/etc/passwd", "a/../../b", "missing.wb", ".", "./", "dir/"};

// Values that break careless arithmetic: limits, signs, sizes around the
// buffers, and the float patterns NaN, infinities and huge values.
const uint32_t kExtremeWords[] = {0u,          0xffffffffu, 0x80000000u, 0x7fffffffu,
                                  1u << 20,    500u,        501u,        4000u,
                                  10000u,      65536u,      0x7fc00000u, 0x7f800000u,
                                  0xff800000u, 0x7149f2cau, 0xf149f2cau, 0x7f7fffffu};
// Where the kinds keep the fields that the receiver reads.
const size_t kFieldOffsets[] = {20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 132};

}  // namespace

UnitMix::UnitMix(uint64_t seed, UnitMixFiles files) : random_(seed), files_(std::move(files)) {}

// Four code lists, for kinds 3, 12, 13 and 23, then the eight kinds without a code: kind 3 code 1
// is 3001, kind 13 code 99 is 13099 and kind 31 is 31000.
std::vector<int> UnitMix::KindsAndCodes() {
  std::vector<int> all;
  for (int code : {1, 2, 3, 4, 5, 6, 9, 10, 11, 13, 18, 20, 42, 98}) all.push_back(3000 + code);
  for (int code : {21, 22, 23, 24}) all.push_back(12000 + code);
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 23, 99})
    all.push_back(13000 + code);
  for (int code : {1, 2}) all.push_back(23000 + code);
  for (int kind : {1, 2, 11, 21, 22, 31, 42, 51}) all.push_back(kind * 1000);
  return all;
}

UnitBytes UnitMix::Next() {
  if (queued_.empty()) Queue();
  Queued next = std::move(queued_.front());
  queued_.pop_front();
  // Chance(33) is drawn only for units not queued as whole, so whole units consume no draw here
  // and leave the rest of the stream unchanged.
  if (!next.whole && random_.Chance(33)) return Mutate(std::move(next.bytes));
  return std::move(next.bytes);
}

UnitBytes UnitMix::Pointer() {
  // One draw per statement: the order of a call's arguments is the
  // compiler's, and the stream must not depend on it.
  int number = random_.Between(0, 3);
  int page = Page();
  // A 44-byte kind 3 code 42 unit with a number from 0 to 3 and coordinates at 36 and 40.
  DataUnit unit(44);
  unit.Header(3, number, 42, page).Float(36, Fraction()).Float(40, Fraction());
  if (random_.Chance(10)) return Mutate(unit.bytes());
  return unit.bytes();
}

// Every builder starts here: a zero-filled unit, so any field not written stays 0. A length below
// 36 leaves the page word at 32 unwritten and makes ok() false.
DataUnit UnitMix::Header(size_t length, int kind, int number, int code, int page) {
  DataUnit unit(length);
  unit.Header(kind, number, code, page);
  return unit;
}

void UnitMix::Queue() {
  // Shares of the 1000: 380 objects, 350 changes, 70 deletions, 80 page commands, 40 kind 1 files,
  // 30 kind 2, 5 kind 31, 15 kind 42, 5 group copies, and the last 25 go to ignored or unknown
  // kinds.
  uint32_t pick = random_.Pick(1000);
  if (pick < 380) return QueueObject();
  if (pick < 730) return queued_.push_back(Change().bytes());
  if (pick < 800) {
    // Deleting objects, and stopping applications.
    int code = random_.Chance(85) ? 1 : random_.Chance(80) ? 2 : random_.Between(-2, 9);
    int n = Number();
    int page = Page();
    return queued_.push_back(Header(36, 23, n, code, page).bytes());
  }
  if (pick < 880) return queued_.push_back(PageCommand().bytes());
  if (pick < 920) return queued_.push_back(FileUnit(1).bytes());
  if (pick < 950) return queued_.push_back(FileUnit(2).bytes());
  if (pick < 955) return queued_.push_back(FileUnit(31).bytes());
  // Kind 42 as a bare 36-byte header with number and code 0.
  if (pick < 970) return queued_.push_back(Header(36, 42, 0, 0, Page()).bytes());
  if (pick < 975) return QueueGroupCopy();
  // Kinds that are accepted and ignored, and kinds that do not exist.
  static const int kIgnored[] = {11, 21, 22, 51, 0, 4, 99, -1};
  // Each of the eight kinds comes one time in eight, with a random length of 36 to 68 bytes whose
  // fields past the header stay zero.
  int kind = kIgnored[random_.Pick(8)];
  int length = random_.Between(36, 68);
  int n = Number();
  int code = random_.Between(0, 30);
  int page = Page();
  queued_.push_back(Header(length, kind, n, code, page).bytes());
}

void UnitMix::QueueObject() {
  static const int kCodes[] = {1, 2, 3, 4, 5, 9, 10, 11, 13, 18, 20, 98, 6, 42, 7};
  // Codes 9, 18 and 20 go to QueuePointList and 13 to QueueText, each one time in 15; the other
  // eleven become single kind 3 units.
  int code = kCodes[random_.Pick(15)];
  if (code == 9 || code == 18 || code == 20) return QueuePointList(code);
  if (code == 13) return QueueText();
  int n = Number(), page = Page();
  auto points = [this](DataUnit& unit) {
    unit.Float(36, Fraction()).Float(40, Fraction()).Float(44, Fraction()).Float(48, Fraction());
  };
  // The lambdas draw only when called, so each case's order of calls fixes the order of draws;
  // widths are 0 to 12 in 95% of cases and styles 0 to 5, otherwise wider ranges that include
  // negatives.
  auto width = [this]() {
    return random_.Chance(95) ? random_.Between(0, 12) : random_.Between(-5, 400);
  };
  auto style = [this]() {
    return random_.Chance(95) ? random_.Between(0, 5) : random_.Between(-3, 9);
  };
  // A placeholder: every code that reaches the switch has a case that replaces it, so no
  // zero-length unit is pushed.
  DataUnit unit(0);
  switch (code) {
    case 1:
    case 6:
    case 42:
    case 7:
      // 68 bytes: four coordinates at 36 to 48, then colour, style, width and a value from 0 to 3
      // at 52, 56, 60 and 64.
      unit = Header(68, 3, n, code, page);
      points(unit);
      unit.Word(52, Colour()).Word(56, style()).Word(60, width()).Word(64, random_.Between(0, 3));
      break;
    case 2:
    case 4: {
      // One colour is written at both 52 and 64, while 56 and 60 stay zero.
      int colour = Colour();
      unit = Header(68, 3, n, code, page);
      points(unit);
      unit.Word(52, colour).Word(64, colour);
      break;
    }
    case 3:
    case 5:
      // The code 1 layout cut to 64 bytes, so there is no word at 64.
      unit = Header(64, 3, n, code, page);
      points(unit);
      unit.Word(52, Colour()).Word(56, style()).Word(60, width());
      break;
    case 10: {
      // 4048 bytes make room for 500 members 8 bytes apart: member 499 sits at 52 + 3992 = 4044
      // and ends exactly at 4048. The count is 0 to 12 nine times in ten, otherwise 0 to 500.
      unit = Header(4048, 3, n, 10, page);
      int count = random_.Chance(90) ? random_.Between(0, 12) : random_.Between(0, 500);
      unit.Word(36, 1).Word(40, 1).Word(44, count);
      for (int i = 0; i < count; ++i) unit.Word(52 + 8 * static_cast<size_t>(i), Number());
      break;
    }
    case 11:
      unit = Header(128, 3, n, 11, page);
      points(unit);
      // Word 52 is 2, the image name fills the 64-byte field at 56 to 119, and word 124 is 1.
      unit.Word(52, 2).String(56, 64, Name(files_.images)).Word(124, 1);
      break;
    case 98:
      // 4124 bytes: coordinates at 36 and 40, a 4000-byte string at 44 (text of up to 3999
      // characters keeps its NUL), colour at 4044, a 64-byte font at 4048 and a float from 4 to
      // 120 at 4116.
      unit = Header(4124, 3, n, 98, page);
      unit.Float(36, Fraction()).Float(40, Fraction());
      unit.String(44, 4000, random_.Chance(80) ? kFormulas[random_.Pick(8)] : Text(3999));
      unit.Word(4044, Colour()).String(4048, 64, Font()).Float(4116, random_.Real(4.0f, 120.0f));
      break;
  }
  queued_.push_back(unit.bytes());
}

void UnitMix::QueuePointList(int code) {
  // The lines take numbers from next_number_ upward and the list takes the next one. With
  // next_number_ 1000 and count 3, the lines are 1000 to 1002, the list is 1003 and the range is
  // 1000 to 1002; with count 0 the list is 1000 and last is 999, below first.
  int page = Page(), count = random_.Chance(90) ? random_.Between(2, 12) : random_.Between(0, 60);
  int first = next_number_;
  for (int i = 0; i < count; ++i) {
    DataUnit line = Header(68, 3, next_number_++, 1, page);
    line.Float(36, Fraction()).Float(40, Fraction()).Float(44, Fraction()).Float(48, Fraction());
    line.Word(52, Colour()).Word(60, random_.Between(0, 6));
    queued_.push_back(line.bytes());
  }
  int n = next_number_++;
  // Now and then a run that names lines that were never sent, or one over
  // the numbers of the other objects: groups, their copies and overlay
  // objects, which a stroke must take only as far as nothing else holds them.
  int last = n - 1;
  // One list in ten gets a last anywhere from first - 100 to first + 100; of the rest, 12% (10.8%
  // overall) move to a range of 1 to 13 numbers starting within Number()'s 1 to 48.
  if (random_.Chance(10)) {
    last = first + random_.Between(-100, 100);
  } else if (random_.Chance(12)) {
    first = Number();
    last = first + random_.Between(0, 12);
  }
  // 56 bytes for code 9, 60 otherwise: colour at 36, a value from 0 to 5 at 40 for code 20 only, 0
  // to 8 at 44, the range at 48 and 52, and a second colour at 56 for code 18 only, so code 20
  // leaves 56 zero.
  DataUnit unit = Header(code == 9 ? 56 : 60, 3, n, code, page);
  unit.Word(36, Colour()).Word(40, code == 20 ? random_.Between(0, 5) : 0);
  unit.Word(44, random_.Between(0, 8)).Word(48, first).Word(52, last);
  if (code == 18) unit.Word(56, Colour());
  queued_.push_back(unit.bytes());
  // Wraps back to 1000 once past 30000, so these numbers stay above the 1 to 48 of Number();
  // numbers from an earlier lap come round again.
  if (next_number_ > 30000) next_number_ = 1000;
}

// A group holding a nested group, a text and a filled ellipse, copied, and
// a stroke over the copy's number that frees the copy: the copy's members
// go with it, as nothing else holds them. The document that follows
// releases the page, so a piece the copy lost on the way is left
// unreachable for the leak check at the end. Its own numbers, so that
// nothing else of the stream is taken in their place.
void UnitMix::QueueGroupCopy() {
  int page = Page();
  // Seven consecutive numbers in this order, so outer is copy - 1 and a range from outer to copy
  // holds just the group and its copy.
  int nested = next_number_++, text = next_number_++, ellipse = next_number_++;
  int inner = next_number_++, outer = next_number_++, copy = next_number_++;
  int stroke = next_number_++;
  DataUnit unit(0);
  // Each run is a 140-byte code 13 unit with Helvetica at 64 and size 18 at 132, followed by three
  // characters at indices 0 to 2, drawn from 33 to 126.
  for (int run : {nested, text}) {
    unit = Header(140, 3, run, 13, page);
    unit.Float(36, Fraction()).Float(40, Fraction()).Float(44, 0.05f).Float(48, 0.02f);
    unit.Word(52, run).Word(60, random_.Between(0, 23)).String(64, 64, "Helvetica");
    // Queued as whole, so Next neither mutates nor draws a chance for any unit of this sequence.
    queued_.emplace_back(unit.Float(132, 18.0f).bytes(), true);
    for (int i = 0; i < 3; ++i) {
      DataUnit c = Header(52, 13, run, 13, page);
      c.Byte(44, static_cast<uint8_t>(random_.Between(33, 126))).Word(48, i);
      queued_.emplace_back(c.bytes(), true);
    }
  }
  int colour = random_.Between(0, 23);
  unit = Header(68, 3, ellipse, 4, page);
  unit.Float(36, Fraction()).Float(40, Fraction()).Float(44, Fraction()).Float(48, Fraction());
  queued_.emplace_back(unit.Word(52, colour).Word(64, colour).bytes(), true);
  // The code 10 layout of QueueObject: 1 at 36 and 40, the member count at 44, and members every 8
  // bytes from 52.
  auto group = [&](int number, std::vector<int> members) {
    DataUnit g = Header(4048, 3, number, 10, page);
    g.Word(36, 1).Word(40, 1).Word(44, static_cast<int>(members.size()));
    for (size_t i = 0; i < members.size(); ++i) g.Word(52 + 8 * i, members[i]);
    queued_.emplace_back(g.bytes(), true);
  };
  group(inner, {nested});
  group(outer, {inner, text, ellipse});
  // A kind 13 code 99 change on outer, with offsets within ±0.1 and the copy's number at 44.
  DataUnit dup = Header(52, 13, outer, 99, page);
  dup.Float(36, random_.Real(-0.1f, 0.1f)).Float(40, random_.Real(-0.1f, 0.1f)).Word(44, copy);
  queued_.emplace_back(dup.bytes(), true);
  // A stroke over the copy alone, or over the group and its copy.
  int first = random_.Chance(50) ? copy : outer;
  int code = random_.Chance(50) ? 9 : 18;
  unit = Header(code == 9 ? 56 : 60, 3, stroke, code, page);
  unit.Word(36, random_.Between(0, 23)).Word(44, random_.Between(0, 8));
  unit.Word(48, first).Word(52, copy);
  if (code == 18) unit.Word(56, random_.Between(0, 23));
  queued_.emplace_back(unit.bytes(), true);
  // A kind 1 unit with a number from 0 to 3 at 20 and small.wb in the 32-byte field at 24 to 55;
  // zeroing that field also covers the page word at 32.
  unit = Header(56, 1, Page(), 0, 0);
  queued_.emplace_back(unit.String(24, 32, "small.wb").bytes(), true);
  if (next_number_ > 30000) next_number_ = 1000;
}

void UnitMix::QueueText() {
  // A 140-byte run: coordinates at 36 and 40, two values up to 0.1 at 44 and 48, a font at 64 to
  // 127, and a size at 132 that is 6 to 96 in 95% of cases, otherwise -50 to 5000.
  int page = Page(), n = Number();
  DataUnit unit = Header(140, 3, n, 13, page);
  unit.Float(36, Fraction()).Float(40, Fraction()).Float(44, random_.Real(0.0f, 0.1f));
  unit.Float(48, random_.Real(0.0f, 0.1f)).Word(52, Number()).Word(56, random_.Between(0, 4));
  float size = random_.Chance(95) ? random_.Real(6.0f, 96.0f) : random_.Real(-50.0f, 5000.0f);
  unit.Word(60, Colour()).String(64, 64, Font()).Float(132, size);
  queued_.push_back(unit.bytes());
  int chars = random_.Between(0, 10);
  // The 0 to 10 characters name the run's number n. Nine in ten carry a printable byte and index
  // i; the rest carry any byte or any index from -5 to 5000.
  for (int i = 0; i < chars; ++i) {
    DataUnit c = Header(52, 13, n, 13, page);
    c.Byte(44,
           static_cast<uint8_t>(random_.Chance(90) ? random_.Between(32, 126) : random_.Pick(256)));
    c.Word(48, random_.Chance(90) ? i : random_.Between(-5, 5000));
    queued_.push_back(c.bytes());
  }
}

DataUnit UnitMix::Change() {
  static const int kCodes[] = {1,  2,  3,  4,  5,  6,  7,  8,  9, 11, 12,
                               13, 14, 15, 16, 17, 18, 23, 99, 0, 10, 50};
  // One of 22 codes, picked uniformly. Codes 1, 2, 4, 10, 15, 16, 18, 0 and 50 have no case and
  // fall to a bare header of 36 or 52 bytes; the other cases make kind 13 units of 52 bytes unless
  // they size their own.
  int code = kCodes[random_.Pick(22)];
  int n = Number(), page = Page();
  switch (code) {
    case 3:
      return Header(52, 13, n, 3, page)
          .Float(36, random_.Real(-0.2f, 0.2f))
          .Float(40, random_.Real(-0.2f, 0.2f));
    case 5:
      return Header(52, 13, n, 5, page).Word(36, random_.Between(-2, 40));
    case 6:
      return Header(52, 13, n, 6, page).Word(36, random_.Between(-2, 8));
    case 7:
      return Header(52, 13, n, 7, page).Word(36, random_.Between(-1, 5));
    case 8:
      return Header(52, 13, n, 8, page).Float(36, random_.Real(-10.0f, 400.0f));
    case 9:
      // 100 bytes, with a 64-byte font name at 36 to 99.
      return Header(100, 13, n, 9, page).String(36, 64, Font());
    case 11:
    case 12:
      return Header(52, 13, n, code, page).Word(36, Colour());
    case 13:
      return Header(52, 13, n, 13, page)
          .Byte(44, static_cast<uint8_t>(random_.Between(32, 126)))
          .Word(48, random_.Between(0, 40));
    case 14: {
      // The unit is sized to the text plus its NUL: a 10-character tail gives 48 + 11 = 59 bytes.
      // The tail is up to 40 characters nine times in ten, otherwise up to 4000.
      std::string tail = Text(random_.Chance(90) ? 40 : 4000);
      return Header(48 + tail.size() + 1, 13, n, 14, page)
          .Word(40, Number())
          .Word(44, random_.Between(-2, 60))
          .String(48, tail.size() + 1, tail);
    }
    case 17: {
      // Pairs of floats 8 bytes apart from 48, with their byte count at 44: count 3 gives a
      // 72-byte unit with 24 at 44.
      int count = random_.Chance(90) ? random_.Between(0, 20) : random_.Between(0, 500);
      DataUnit unit = Header(48 + 8 * static_cast<size_t>(count), 13, n, 17, page);
      unit.Word(44, 8 * count);
      for (int i = 0; i < count; ++i)
        unit.Float(48 + 8 * static_cast<size_t>(i), random_.Real(-50.0f, 1330.0f))
            .Float(52 + 8 * static_cast<size_t>(i), random_.Real(-50.0f, 1074.0f));
      return unit;
    }
    case 23:
      return Header(52, 13, n, 23, page).Word(36, random_.Between(-3, 80));
    case 99:
      return Header(52, 13, n, 99, page)
          .Float(36, random_.Real(-0.2f, 0.2f))
          .Float(40, random_.Real(-0.2f, 0.2f))
          .Word(44, Number());
    default:
      return Header(random_.Chance(50) ? 36 : 52, 13, n, code, page);
  }
}

DataUnit UnitMix::PageCommand() {
  static const int kCodes[] = {21, 21, 22, 23, 24, 20, 25};
  // Kind 12 header-only units. Code 21 is listed twice, so it comes 2 times in 7; codes 23 and 24
  // take a number from 0 to 4 instead of a page, and code 22 adds a colour at 28.
  int code = kCodes[random_.Pick(7)];
  int n = code == 23 || code == 24 ? random_.Between(0, 4) : Page();
  int page = Page();
  DataUnit unit = Header(36, 12, n, code, page);
  if (code == 22) unit.Word(28, Colour());
  return unit;
}

DataUnit UnitMix::FileUnit(int kind) {
  // Kind 31 is 88 bytes with a number from 1 to 48 and an application name at 24 to 87. Kinds 1
  // and 2 are 56 and 68 bytes with a number from 0 to 3 and a document name at 24 to 55, and kind
  // 2 adds a colour at 56. The name fields cover the code and page words, which are 0 here anyway.
  if (kind == 31) return Header(88, 31, Number(), 0, 0).String(24, 64, Name(files_.applications));
  DataUnit unit = Header(kind == 1 ? 56 : 68, kind, Page(), 0, 0);
  unit.String(24, 32, Name(files_.documents));
  if (kind == 2) unit.Word(56, Colour());
  return unit;
}

std::string UnitMix::Font() { return kFonts[random_.Pick(7)]; }

std::string UnitMix::Name(const std::vector<std::string>& files) {
  // When the list is empty no chance is drawn and a forbidden name is used; otherwise one name in
  // ten is forbidden, and list entries are equally likely, so repeated ones weigh more.
  if (files.empty() || random_.Chance(10))
    return kForbiddenNames[random_.Pick(sizeof kForbiddenNames / sizeof *kForbiddenNames)];
  return files[random_.Pick(static_cast<uint32_t>(files.size()))];
}

std::string UnitMix::Text(size_t longest) {
  // The length is 0 to longest. Each character is 95% printable (32 to 126), otherwise 1 to 255,
  // and 3% then become a newline, so the text holds no NUL.
  std::string text(random_.Pick(static_cast<uint32_t>(longest) + 1), ' ');
  for (char& c : text) {
    c = static_cast<char>(random_.Chance(95) ? random_.Between(32, 126) : random_.Between(1, 255));
    if (random_.Chance(3)) c = '\n';
  }
  return text;
}

UnitBytes UnitMix::Mutate(UnitBytes bytes) {
  // One to three changes, each from six cases and each acting on the result of the one before;
  // extreme values have two cases of the six.
  int changes = random_.Between(1, 3);
  for (int i = 0; i < changes; ++i) {
    switch (random_.Pick(6)) {
      case 0:  // cut short
        // The new size is 0 to the current size: an equal size changes nothing, and an empty unit
        // stays empty.
        bytes.resize(random_.Pick(static_cast<uint32_t>(bytes.size()) + 1));
        break;
      case 1: {  // junk after the end
        size_t extra = random_.Between(1, 64);
        for (size_t j = 0; j < extra; ++j) bytes.push_back(static_cast<uint8_t>(random_.Pick(256)));
        break;
      }
      case 2:  // flipped bytes
        // Each XOR mask is 1 to 255, never 0, so each flip changes its byte; flipping stops once
        // the unit is empty.
        for (int j = random_.Between(1, 8); j > 0 && !bytes.empty(); --j)
          bytes[random_.Pick(static_cast<uint32_t>(bytes.size()))] ^=
              static_cast<uint8_t>(1 + random_.Pick(255));
        break;
      case 3:
      case 4: {  // an extreme value in a field that is read
        size_t offset = kFieldOffsets[random_.Pick(sizeof kFieldOffsets / sizeof *kFieldOffsets)];
        // One time in five, when the unit has at least 4 bytes, any offset from 0 to size - 4 is
        // used, which always fits; a listed offset past the end skips the change.
        if (random_.Chance(20) && bytes.size() >= 4)
          offset = random_.Pick(static_cast<uint32_t>(bytes.size() - 3));
        if (offset + 4 > bytes.size()) break;
        uint32_t v = kExtremeWords[random_.Pick(sizeof kExtremeWords / sizeof *kExtremeWords)];
        for (int b = 0; b < 4; ++b) bytes[offset + b] = static_cast<uint8_t>(v >> (24 - 8 * b));
        break;
      }
      case 5:  // a string field, and all after it, without a NUL
        if (bytes.size() > 24) {
          // From 24 half the time, otherwise from 36 + Pick(size - 36). A unit of 36 bytes or
          // fewer gets 36, which writes nothing, so a 30-byte unit is filled from 24 or not at
          // all.
          size_t from = random_.Chance(50) ? 24
                                           : 36 + random_.Pick(static_cast<uint32_t>(
                                                      bytes.size() > 36 ? bytes.size() - 36 : 1));
          for (size_t j = from; j < bytes.size(); ++j) bytes[j] = 'A';
        }
        break;
    }
  }
  return bytes;
}
