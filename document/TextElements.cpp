// Readers of the text elements: texts in both of their forms, single
// characters and formulas.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "base/FontSize.h"
#include "document/ElementReaders.h"
#include "document/TagFile.h"
#include "document/TagValues.h"
#include "text/Char.h"
#include "text/Formel.h"
#include "text/Text.h"
#include "text/TextItem.h"

namespace {

constexpr size_t kMaxChildCharacters = 2003;
constexpr const char* kDefaultFont = "Times-Roman";

// The older form: one child per character, with its row; a higher row
// starts a new line.
std::string ChildCharacters(const TagNode* element) {
  std::string text;
  int lastRow = 0;
  for (const TagNode* child = element->firstChild; child; child = child->next) {
    int row = IntAttribute(child, "row", 0);
    if (row > lastRow) {
      if (text.size() >= kMaxChildCharacters) break;
      text += '\n';
      lastRow = row;
    }
    if (text.size() >= kMaxChildCharacters) break;
    const char* ch = child->GetAttribute("ch");
    text += ch && *ch ? *ch : ' ';
  }
  return text;
}

// The element's content, else the characters of its children (kept in
// spare); null when it has neither. The content is used where it stands in
// the tree: a text may be as large as the file.
const char* ElementText(const TagNode* element, std::string* spare, int* length) {
  const char* text = element->content;
  if (!text && element->firstChild) {
    *spare = ChildCharacters(element);
    text = spare->c_str();
  }
  if (text) *length = static_cast<int>(std::min<size_t>(strlen(text), INT_MAX));
  return text;
}

const char* FontOf(const ElementReading& e) {
  const char* font = e.Text("font");
  return font ? font : kDefaultFont;
}

// The form that texts write: one text item per child, all placed at the
// text's origin for its layout.
DrawObject* ReadItemText(const ElementReading& e) {
  const int x = e.Int("x"), y = e.TextY();
  TextItem* first = nullptr;
  TextItem* last = nullptr;
  for (const TagNode* child = e.element->firstChild; child; child = child->next) {
    std::string spare;
    int length = 0;
    const char* text = ElementText(child, &spare, &length);
    if (!text) {
      DeleteChain(first);
      return nullptr;
    }
    const char* font = child->GetAttribute("font");
    TextItem* item = new TextItem(x, y, IntAttribute(child, "offx", 0), IntAttribute(child, "offy", 0),
                                  IntAttribute(child, "line", 0), IntAttribute(child, "ccolor", 0),
                                  text, length,
                                  FloatAttribute(child, "size", kDefaultFontSize),
                                  font ? font : kDefaultFont, -1, -1, 1.0f);
    item->prev = last;
    (last ? last->next : first) = item;
    last = item;
  }
  if (!first) return nullptr;
  return e.Placed(new Text(x, y, 0, 0, first, 0, -1, 1.0f));
}

}  // namespace

// With a font the text is one string in one font, split into lines by the
// text itself.
DrawObject* ReadText(const ElementReading& e, const char*) {
  if (!e.Text("font")) return ReadItemText(e);
  std::string spare;
  int length = 0;
  const char* text = ElementText(e.element, &spare, &length);
  if (!text) return nullptr;
  int colour = e.Text("fcolor") ? e.Int("fcolor") : e.Int("ccolor");
  return e.Placed(new Text(e.Int("x"), e.TextY(), 0, 0, colour, text, length,
                           e.Float("size", kDefaultFontSize), 0, FontOf(e), -1, 1.0f));
}

// A space is written as an empty value; it reads back as a space, as in the
// older text form.
DrawObject* ReadChar(const ElementReading& e, const char*) {
  const char* value = e.Text("char");
  char character = value && *value ? *value : ' ';
  return e.Placed(new Char(e.Int("x"), e.TextY(), e.Int("fcolor"), character,
                           e.Float("size", kDefaultFontSize), 0, FontOf(e), -1, 0, 1.0f));
}

// A formula's height comes from its layout, so a flipped formula is placed
// by the text rule.
DrawObject* ReadFormel(const ElementReading& e, const char*) {
  const char* source = e.Text("formel");
  return e.Placed(new Formel(e.Int("x"), e.TextY(), 0, 0, e.Int("fcolor"), source ? source : " ",
                             e.Float("size", 0.0f), FontOf(e), -1));
}
