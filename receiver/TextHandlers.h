// Text arrives run by run: a creation unit makes a text or appends one item
// to it, and the characters follow as changes of the item.
#pragma once

class TavoPageList;
class TextItem;
class Text;

// Appends an item to the text that textNumber finds, or makes text n when
// none does. Nothing is drawn. A textNumber that finds an object that is
// not a text drops the unit.
void CreateText(TavoPageList* doc, int p, int n, int textNumber, int x, int y, int offx,
                int offy, int line, const char* font, float size, int ccolor);
// The changes of the item numbered n of the text that n finds; the page is
// redrawn whether or not there was such an item. Positions past the end of
// the text pad it with spaces.
void PutTextChar(TavoPageList* doc, int p, int n, signed char character, int position);
void ReplaceTextTail(TavoPageList* doc, int p, int item, const char* tail, int position);
void TruncateText(TavoPageList* doc, int p, int n, int length);

// The first item of the text numbered n, or null.
TextItem* FindTextItem(Text* text, int n);

// Texts grow by one unit at a time; a unit that would make an item longer
// than this is dropped, so that a position from the network cannot demand
// gigabytes.
constexpr int kMaxItemText = 65536;
