// Text units: texts and items made, then characters added as changes.
#include "receiver/TextHandlers.h"

#include <cstring>
#include <string>

#include "document/TavoDrawList.h"
#include "document/TavoPage.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"
#include "receiver/PageDisplay.h"
#include "text/Text.h"
#include "text/TextItem.h"

TextItem* FindTextItem(Text* text, int n) {
  TextItem* item = text ? text->first : nullptr;
  while (item && item->next && item->number != n) item = item->next;
  return item && item->number == n ? item : nullptr;
}

namespace {

// `kept`: the characters at its start that it had before, or 0.
void SetItemText(TextItem* item, std::optional<std::string> text, size_t kept = 0) {
  item->text = std::move(text);
  item->length = item->text ? static_cast<int>(item->text->size()) : 0;
  if (kept > 0)
    item->ComputeAppendedMetrics(kept);
  else
    item->ComputeMetrics();
}

// Calls change(text of the item) on item n of the text on page p, then
// measures the item again and redraws the page.
template <class Change>
void ChangeItemText(TavoPageList* doc, int p, int n, Change change) {
  TavoPage* page = FindOrCreatePage(doc, p);
  Text* text = AsText(FindObject(page, n));
  TextItem* item = FindTextItem(text, n);
  std::optional<std::string> changed = item ? item->text : std::nullopt;
  if (item && change(changed)) {
    // A NUL that arrived as a character ends the text there.
    if (changed) changed->resize(std::strlen(changed->c_str()));
    // Only the item's characters change, in the same font and place: what
    // its lines keep at their start is drawn as it was.
    const bool drewBefore = item->length != 0 && item->text;
    // Characters added after all it drew add ink and take none away.
    const bool grown =
        !drewBefore || (changed && changed->compare(0, item->text->size(), *item->text) == 0);
    if (grown) {
      const Font font = item->fontId;
      const size_t kept = drewBefore ? item->text->size() : 0;
      const std::optional<std::string> before = std::move(item->text);
      SetItemText(item, std::move(changed), kept);
      if (!drewBefore || static_cast<Font>(item->fontId) == font) {
        NoteGrownText(page, text, item, drewBefore ? &*before : nullptr);
      } else {
        // Measured in another font, what it drew may now fall elsewhere.
        NoteObject(page, text);
        NoteUnknown(page);
      }
    } else {
      const std::optional<std::string> before = item->text;
      NoteItemText(page, text, item, changed && !changed->empty() ? &*changed : nullptr);
      SetItemText(item, std::move(changed));
      NoteItemText(page, text, item, &*before);
    }
  }
  RedrawChanged(page);
}

// The text with at least `size` characters, the new ones spaces.
std::string& Padded(std::optional<std::string>& text, size_t size) {
  if (!text) text.emplace();
  if (text->size() < size) text->resize(size, ' ');
  return *text;
}

}  // namespace

void CreateText(TavoPageList* doc, int p, int n, int textNumber, int x, int y, int offx,
                int offy, int line, const char* font, float size, int ccolor) {
  TavoPage* page = FindOrCreatePage(doc, p);
  TavoDrawList* layer = page->CurrentLayer();
  if (!layer) return;
  DrawObject* found = FindObject(page, textNumber);
  if (!found) {
    Text* text = new Text(x, y, 0, 0, ccolor, nullptr, 0, size, 0, font, n, 1.0f);
    if (offx != 0 || offy != 0) {
      text->first->offx = offx;
      text->first->offy = offy;
    }
    page->AddObject(layer, text);
    NoteObject(page, text);  // shown at the next redraw
    return;
  }
  Text* text = AsText(found);
  if (!text) return;
  TextItem* last = text->first;
  while (last && last->next) last = last->next;
  TextItem* item =
      new TextItem(x, y, offx, offy, line, ccolor, nullptr, 0, size, font, n, textNumber, 1.0f);
  item->prev = last;
  (last ? last->next : text->first) = item;
  NumbersChanged();  // the text answers for n now
  NoteObject(page, text);
}

void PutTextChar(TavoPageList* doc, int p, int n, signed char character, int position) {
  ChangeItemText(doc, p, n, [&](std::optional<std::string>& text) {
    if (position < 0 || position >= kMaxItemText) return false;
    Padded(text, static_cast<size_t>(position) + 1)[position] = static_cast<char>(character);
    return true;
  });
}

void ReplaceTextTail(TavoPageList* doc, int p, int n, const char* tail, int position) {
  ChangeItemText(doc, p, n, [&](std::optional<std::string>& text) {
    size_t length = std::strlen(tail);
    if (position < 0 || position > kMaxItemText ||
        length > static_cast<size_t>(kMaxItemText - position))
      return false;
    std::string& chars = Padded(text, static_cast<size_t>(position));
    chars.resize(static_cast<size_t>(position));
    chars += tail;
    return true;
  });
}

void TruncateText(TavoPageList* doc, int p, int n, int length) {
  ChangeItemText(doc, p, n, [&](std::optional<std::string>& text) {
    // Compared unsigned: a negative length never cuts.
    if (text && static_cast<unsigned>(length) < text->size())
      text->resize(static_cast<size_t>(length));
    return true;
  });
}
