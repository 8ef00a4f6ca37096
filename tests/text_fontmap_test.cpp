// The font map: the built-in table, the rules by which a map text is read,
// the map file in the working directory, the choice among listed fonts and
// the measuring of text blocks.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/harness/Child.h"
#include "tests/harness/TextFonts.h"
#include "text/FontCache.h"
#include "text/FontMap.h"
#include "text/TextBlock.h"

namespace {

std::vector<FontMapEntry> Parse(const std::string& text) {
  return ParseFontMap(text.c_str(), text.size());
}

TEST(BuiltinFontMapTest, HoldsTheWholeTable) {
  std::string text = BuiltinFontMap;
  EXPECT_EQ(text.size(), 13208u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 182);
  EXPECT_EQ(text.back(), '\n');
  for (const char* line :
       {"Times-Roman -adobe-times-medium-r-normal--0-0-0-0-p-0-iso8859-1\n",
        "Symbol -adobe-symbol-medium-r-normal--0-0-0-0-p-0-adobe-fontspecific\n",
        "Courier -adobe-courier-medium-r-normal--0-0-0-0-m-0-iso8859-1\n",
        "Amie -sgi-amie-medium-r-normal--0-0-0-0-p-0--ascii\n",
        "OpenLookCursor -sun-open look cursor-----0-0-0-0-p-0-sunolcursor-1\n",
        "ZapfDingbats -adobe-itc zapf dingbats-medium-r-normal--0-0-0-0-p-0-adobe-fontspecific\n"})
    EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line;

  testing::internal::CaptureStderr();
  std::vector<FontMapEntry> map = Parse(text);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(map.size(), 182u);
  std::vector<std::string> names;
  for (const FontMapEntry& e : map) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a name twice";

  auto find = [&](const char* name) {
    return *std::find_if(map.begin(), map.end(), [&](const FontMapEntry& e) { return e.name == name; });
  };
  FontMapEntry lucida = find("LucidaSans-Bold");
  EXPECT_EQ(lucida.foundry, "b&h");
  EXPECT_EQ(lucida.family, "lucida");
  EXPECT_EQ(lucida.weight, "bold");
  EXPECT_EQ(lucida.slant, 'r');
  EXPECT_EQ(lucida.setwidth, "normal");
  EXPECT_EQ(lucida.addstyle, "sans");
  EXPECT_EQ(lucida.spacing, 'p');
  EXPECT_EQ(lucida.registry, "iso8859");
  EXPECT_EQ(lucida.encoding, "1");
  FontMapEntry cursor = find("OpenLookCursor");
  EXPECT_EQ(cursor.family, "open look cursor");
  EXPECT_EQ(cursor.weight, "");
  EXPECT_EQ(cursor.slant, 0);
  EXPECT_EQ(cursor.setwidth, "");
  EXPECT_EQ(cursor.registry, "sunolcursor");
  FontMapEntry amie = find("Amie");
  EXPECT_EQ(amie.registry, "");
  EXPECT_EQ(amie.encoding, "ascii");
  EXPECT_EQ(find("Clean-Bold").registry, "iso646.1991");
  EXPECT_EQ(find("Clean-Bold").spacing, 'c');
  EXPECT_EQ(find("International").foundry, "");
}

TEST(FontMapParseTest, FieldsCommentsAndDroppedEntries) {
  testing::internal::CaptureStderr();
  std::vector<FontMapEntry> map = Parse(
      "# a comment line\n"
      "My-Font -Foundry-Some Family-Bold-I-Narrow-Sans-12- +34-75-x9-M--7-ISO8859-15\n"
      "Empty -a-b-c-r-normal--0-0-0-0-p-0-iso8859-\n"
      "No#Comment -a-b-c-r-normal--0-0-0-0-p-0-x-y\n"
      "NoDash +a-b-c-r-normal--0-0-0-0-p-0-x-y\n"
      "Last -a-b-c-r-normal--0-0-0-0-p-0-x-end");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: Error - Wrong Format\n");
  ASSERT_EQ(map.size(), 4u);  // the entry with the empty encoding is dropped
  const FontMapEntry& e = map[0];
  EXPECT_EQ(e.name, "My-Font");
  EXPECT_EQ(e.foundry, "Foundry");
  EXPECT_EQ(e.family, "Some Family");
  EXPECT_EQ(e.weight, "Bold");
  EXPECT_EQ(e.slant, 'I');
  EXPECT_EQ(e.setwidth, "Narrow");
  EXPECT_EQ(e.addstyle, "Sans");
  EXPECT_EQ(e.pixelSize, 12);
  EXPECT_EQ(e.pointSize, 34);  // leading blank and sign
  EXPECT_EQ(e.resolutionX, 75);
  EXPECT_EQ(e.resolutionY, 0);  // not a number
  EXPECT_EQ(e.spacing, 'M');
  EXPECT_EQ(e.averageWidth, 0);  // an empty field: the 7 is the registry
  EXPECT_EQ(e.registry, "7");
  EXPECT_EQ(e.encoding, "ISO8859-15");  // the encoding runs to the line feed
  EXPECT_EQ(map[1].name, "No#Comment");
  // The character in place of the leading dash is taken as the dash.
  EXPECT_EQ(map[2].name, "NoDash");
  EXPECT_EQ(map[2].foundry, "a");
  EXPECT_EQ(map[2].encoding, "y");
  // Without a final line feed the last line is an entry like the others.
  EXPECT_EQ(map[3].name, "Last");
  EXPECT_EQ(map[3].encoding, "end");
}

TEST(FontMapParseTest, FieldsFollowTheirDelimitersAcrossLines) {
  // A short line takes its missing fields from the next one; an empty line
  // is not skipped, and the next name then begins with its line feed.
  std::vector<FontMapEntry> map = Parse(
      "Short -a-b\n"
      "c-r-normal--0-0-0-0-p-0-x-y\n"
      "\n"
      "After -a-b-c-r-normal--0-0-0-0-p-0-x-y\n");
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0].family, "b\nc");
  EXPECT_EQ(map[0].encoding, "y");
  EXPECT_EQ(map[1].name, "\nAfter");
  FontMap = map;
  EXPECT_EQ(FindFontMapEntry("After"), -1);
  EXPECT_EQ(FindFontMapEntry("Short"), 0);
  EXPECT_EQ(FindFontMapEntry("short"), -1);  // case counts
  EXPECT_EQ(FindFontMapEntry(nullptr), -1);
}

TEST(FontMapParseTest, HostileTextStaysInBounds) {
  // Fields are cut at 199 characters, numbers held to the int range, a
  // text ends at a NUL, and a text that ends anywhere is read safely.
  std::string longName(500, 'N'), longFamily(300, 'f');
  std::string text = longName + " -a-" + longFamily +
                     "-c-r-normal--99999999999999999999-0-0-0-p-0-x-" + std::string(250, 'e') + "\n";
  std::vector<FontMapEntry> map = Parse(text);
  ASSERT_EQ(map.size(), 1u);
  EXPECT_EQ(map[0].name, std::string(199, 'N'));
  EXPECT_EQ(map[0].family, std::string(199, 'f'));
  EXPECT_EQ(map[0].pixelSize, 2147483647);
  EXPECT_EQ(map[0].encoding, std::string(199, 'e'));

  std::string withNul = "A -a-b-c-r-normal--0-0-0-0-p-0-x-y\n";
  withNul += '\0';
  withNul += "B -a-b-c-r-normal--0-0-0-0-p-0-x-y\n";
  EXPECT_EQ(Parse(withNul).size(), 1u);

  std::string entry = "Name -a-b-c-r-normal--0-0-0-0-p-0-x-y";
  for (size_t cut = 0; cut < entry.size(); cut++)
    EXPECT_EQ(Parse(entry.substr(0, cut)).size(), 0u) << cut;
  EXPECT_EQ(Parse("#").size(), 0u);
  EXPECT_EQ(ParseFontMap(nullptr, 10).size(), 0u);
}

TEST(FontMapFileTest, TheFileReplacesTheBuiltinTable) {
  UseFontMap("Mine -adobe-courier-medium-r-normal--0-0-0-0-m-0-iso8859-1\n");
  ASSERT_EQ(FontMap.size(), 1u);
  EXPECT_EQ(FindFontMapEntry("Mine"), 0);
  EXPECT_EQ(FindFontMapEntry("Times-Roman"), -1);  // never merged

  UseFontMap(nullptr);  // no file: the built-in table, silently
  EXPECT_EQ(FontMap.size(), 182u);
  EXPECT_GE(FindFontMapEntry("Times-Roman"), 0);

  UseFontMap("");  // an empty file is a map without entries
  EXPECT_EQ(FontMap.size(), 0u);

  // A directory of that name opens but cannot be read: the built-in table.
  std::string dir = MakeTempDir("fontmapdir");
  std::string path = dir + "/ps2xlfd_map";
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(ReadFontMap(path.c_str()).size(), 182u);
}

// The size of the map that start-up loads when "./ps2xlfd_map" is what
// `make` puts at the path.
size_t StartUpMapSize(const std::function<void(const std::string&)>& make) {
  std::string dir = MakeTempDir("fontmapkind");
  make(dir + "/ps2xlfd_map");
  char here[PATH_MAX];
  if (!getcwd(here, sizeof here) || chdir(dir.c_str()) != 0) return 0;
  LoadFontMap("./ps2xlfd_map");
  if (chdir(here) != 0) return 0;
  return FontMap.size();
}

TEST(FontMapFileTest, OnlyARegularFileOfBoundedSizeIsRead) {
  const std::string line = "Mine -adobe-courier-medium-r-normal--0-0-0-0-m-0-iso8859-1\n";
  // One entry padded with a comment to exactly the largest size read.
  const std::string largest = line + "#" + std::string(kMaxFontMapBytes - line.size() - 2, 'x') + "\n";
  ASSERT_EQ(largest.size(), kMaxFontMapBytes);
  auto link_to = [](const char* target) {
    return [target](const std::string& path) { ASSERT_EQ(symlink(target, path.c_str()), 0); };
  };
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    size_t entries;
  } cases[] = {
      {"a FIFO without a writer", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       182},
      {"an endless device", link_to("/dev/zero"), 182},
      {"an empty device", link_to("/dev/null"), 182},
      {"a sparse file of 4 GiB",
       [](const std::string& p) {
         int fd = open(p.c_str(), O_CREAT | O_WRONLY, 0600);
         ASSERT_GE(fd, 0);
         EXPECT_EQ(ftruncate(fd, 4LL << 30), 0);
         close(fd);
       },
       182},
      {"a file one byte too large", [&](const std::string& p) { WriteFile(p, largest + "#"); }, 182},
      {"a file of the largest size", [&](const std::string& p) { WriteFile(p, largest); }, 1},
  };
  for (const Case& c : cases) {
    alarm(30);  // a read that blocks ends the test binary here
    EXPECT_EQ(StartUpMapSize(c.make), c.entries) << c.what;
    alarm(0);
  }
}

// Names as a server lists them for the prefix "-f-fam-medium-r-normal--".
struct Listing {
  explicit Listing(const std::vector<std::string>& sizes) {
    for (const std::string& s : sizes) text.push_back("-f-fam-medium-r-normal--" + s + "-120-75-75-p-0-x-y");
    for (std::string& s : text) names.push_back(s.data());
  }
  int Choose(float size) {
    ListedFontChoice c = ChooseListedFont(names.data(), static_cast<int>(names.size()), kPrefix, size);
    return c.scalable ? -2 : c.index;
  }
  static constexpr size_t kPrefix = std::char_traits<char>::length("-f-fam-medium-r-normal--");
  std::vector<std::string> text;
  std::vector<char*> names;
};

TEST(ListedFontTest, FixedSizesChooseTheNearerAndTheSmallerOnATie) {
  Listing listed({"14", "10", "12"});  // listing index 0, 1, 2
  struct Case {
    float size;
    int index;
  } cases[] = {
      {13.0f, 2},  // tie between 12 and 14: the smaller
      {13.9f, 2},  // truncated to 13
      {11.0f, 1},  // tie between 10 and 12
      {14.0f, 0},  // exact, also as the largest
      {12.0f, 2},
      {10.0f, 1},
      {4.0f, 1},     // below the smallest: the smallest
      {300.0f, 0},   // above the largest: the largest
      {-5.0f, 1},
      {1e30f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(listed.Choose(c.size), c.index) << c.size;

  Listing single({"17"});
  EXPECT_EQ(single.Choose(12.0f), 0);
  EXPECT_EQ(Listing({"12", "0", "17"}).Choose(40.0f), -2);  // a scalable version
  // A name shorter than the prefix or without digits there reads as 0.
  Listing odd({"12"});
  odd.text.push_back("-f");
  odd.names.push_back(odd.text.back().data());
  EXPECT_EQ(odd.Choose(12.0f), -2);
  EXPECT_EQ(ChooseListedFont(nullptr, 0, 5, 12.0f).index, -1);
}

TEST(ListedFontTest, OnlyTheFirstHundredNamesCount) {
  std::vector<std::string> sizes(100, "30");
  sizes.push_back("12");
  Listing listed(sizes);
  EXPECT_EQ(listed.text.size(), 101u);
  int index = listed.Choose(12.0f);
  EXPECT_GE(index, 0);
  EXPECT_LT(index, 100);
}

TEST(TextBlockTest, HeightCountsLines) {
  struct Case {
    const char* text;
    int lines;
  } cases[] = {
      {"a\nb", 2}, {"a\nb\n", 2}, {"\n", 1}, {"", 1}, {"a", 1}, {"\n\n", 2}, {"ab\n\ncd", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(TextBlockHeight(14, c.text), 14 * c.lines) << c.text;
  EXPECT_EQ(TextBlockHeight(14, nullptr), 14);
  EXPECT_EQ(TextBlockHeight(2000000000, "a\nb\nc"), 2147483647);  // held to the int range
  EXPECT_EQ(TextBlockWidth(nullptr, "abc"), 0);
}

TEST(TextBlockTest, LinesIncludeTheEmptyOnes) {
  std::vector<std::string> lines;
  const char* text = "ab\n\ncd\n";
  ForEachTextLine(text, std::strlen(text), [&](int k, const char* s, size_t n) {
    EXPECT_EQ(k, static_cast<int>(lines.size()));
    lines.emplace_back(s, n);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "", "cd", ""}));
}

}  // namespace
