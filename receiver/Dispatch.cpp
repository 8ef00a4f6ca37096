// Decoding of received data units: one table row per kind and code, with
// the end of the last fixed field the row reads. A unit that does not reach
// that far, whose string has no NUL inside its field and the unit, or whose
// count reaches past the unit is unusable and dropped without a word.
#include "receiver/Dispatch.h"

#include <climits>
#include <vector>

#include "base/FontSize.h"
#include "base/MessageRecord.h"
#include "base/UnitLayouts.h"
#include "document/TavoPageList.h"
#include "objects/TavoPointer.h"
#include "receiver/DeletedList.h"
#include "receiver/DispatchHandlers.h"
#include "receiver/Globals.h"
#include "receiver/HeldUnits.h"
#include "receiver/ObjectLookup.h"
#include "receiver/PageDamage.h"
#include "receiver/PageDisplay.h"
#include "receiver/UnitValues.h"

namespace {

// Every decoder checks its handler before calling it, so an unset handler turns that unit into a
// no-op.
const DispatchHandlers& H() { return TheDispatchHandlers; }

int Page(const RecordView& r) { return r.Word(MSG_PAGE); }
int Number(const RecordView& r) { return r.Word(MSG_NUMBER); }
// Coordinates arrive as floats and pass through FractionX and FractionY. Colours, styles, widths
// and font sizes pass through their Safe or Usable filter before any handler sees them.
int X(const RecordView& r, size_t offset) { return FractionX(r.Float(offset)); }
int Y(const RecordView& r, size_t offset) { return FractionY(r.Float(offset)); }
int Colour(const RecordView& r, size_t offset) { return SafeColour(r.Word(offset)); }
int Style(const RecordView& r, size_t offset) { return SafeLineStyle(r.Word(offset)); }
int Width(const RecordView& r, size_t offset) { return SafeLineWidth(r.Word(offset)); }
float Size(const RecordView& r, size_t offset) { return UsableFontSize(r.Float(offset)); }

using L = LineFields;
using B = BoxFields;
using S = StrokeFields;
using G = GroupFields;
using C = ChangeFields;
using P = PointsFields;

// Kinds 1, 2 and 31: a file name from byte 24 on.

void DocumentUnit(const RecordView& r) {
  // String gives null when no NUL lies inside the field and the unit; the unit then does nothing.
  const char* name = r.String(FileFields::kName, FileFields::kNameField);
  if (name && H().LoadDocument) H().LoadDocument(name);
}

void PagesUnit(const RecordView& r) {
  const char* name = r.String(FileFields::kName, FileFields::kNameField);
  if (name && H().InsertDocumentPages) H().InsertDocumentPages(name, Number(r));
}

void ApplicationUnit(const RecordView& r) {
  const char* name = r.String(ApplicationFields::kName, ApplicationFields::kNameField);
  if (name && H().StartApplication) H().StartApplication(name, Number(r));
}

// Kind 3: creation.

void LineUnit(const RecordView& r) {
  // The arrow style reaches the handler as received, without a filter, unlike colour, width and
  // style.
  if (H().CreateLine)
    H().CreateLine(TheDocument, Page(r), Number(r), X(r, L::kX1), Y(r, L::kY1), X(r, L::kX2),
                   Y(r, L::kY2), 0, Colour(r, L::kColour), Width(r, L::kWidth),
                   Style(r, L::kStyle), r.Word(L::kArrowStyle));
}

// One decoder serves both filled shapes; the handler is chosen by the pointer-to-member template
// argument of each table row.
template <void (*DispatchHandlers::*handler)(TavoPageList*, int, int, int, int, int, int, int)>
void FilledUnit(const RecordView& r) {
  if (H().*handler)
    (H().*handler)(TheDocument, Page(r), Number(r), X(r, B::kX1), Y(r, B::kY1), X(r, B::kX2),
                   Y(r, B::kY2), Colour(r, B::kColour));
}

// As FilledUnit, with line width and style read as well, so its rows need the longer outline end.
template <void (*DispatchHandlers::*handler)(TavoPageList*, int, int, int, int, int, int, int,
                                             int, int)>
void OutLineUnit(const RecordView& r) {
  if (H().*handler)
    (H().*handler)(TheDocument, Page(r), Number(r), X(r, B::kX1), Y(r, B::kY1), X(r, B::kX2),
                   Y(r, B::kY2), Colour(r, B::kColour), Width(r, B::kWidth), Style(r, B::kStyle));
}

void FreeHandUnit(const RecordView& r) {
  if (H().CreateFreeHand)
    H().CreateFreeHand(TheDocument, Page(r), Number(r), Colour(r, S::kColour), Width(r, S::kWidth),
                       r.Word(S::kFirst), r.Word(S::kLast));
}

void FilledPolyUnit(const RecordView& r) {
  if (H().CreateFilledPoly)
    H().CreateFilledPoly(TheDocument, Page(r), Number(r), Colour(r, S::kColour),
                         Width(r, S::kWidth), r.Word(S::kFirst), r.Word(S::kLast));
}

void PolyLinesUnit(const RecordView& r) {
  if (H().CreatePolyLines)
    H().CreatePolyLines(TheDocument, Page(r), Number(r), Colour(r, S::kColour),
                        Width(r, S::kWidth), Style(r, S::kStyle), r.Word(S::kFirst),
                        r.Word(S::kLast));
}

// A negative count is dropped before the cast, where it would become huge. Otherwise count may be
// at most (length − (kMembers − 4)) / kMemberStride, so the last member's word ends inside the
// unit.
void GroupUnit(const RecordView& r) {
  if (!H().CreateGroup) return;
  int count = r.Word(G::kCount);
  // Member i ends at 56 + 8i: every one of them must lie inside the unit.
  if (count < 0 ||
      static_cast<size_t>(count) > (r.length() - (G::kMembers - 4)) / G::kMemberStride)
    return;
  std::vector<int> members(static_cast<size_t>(count));
  for (size_t i = 0; i < members.size(); ++i)
    members[i] = r.Word(G::kMembers + G::kMemberStride * i);
  H().CreateGroup(TheDocument, Page(r), Number(r), members.data(), count);
}

void ImageUnit(const RecordView& r) {
  using I = ImageFields;
  const char* name = r.String(I::kName, I::kNameField);
  if (name && H().CreateImage)
    H().CreateImage(name, Page(r), Number(r), X(r, I::kX1), Y(r, I::kY1), X(r, I::kX2),
                    Y(r, I::kY2));
}

void TextUnit(const RecordView& r) {
  using T = TextFields;
  // The font name needs a NUL inside its own field; without one, nothing is created.
  const char* font = r.String(T::kFont, T::kFontField);
  if (font && H().CreateText)
    H().CreateText(TheDocument, Page(r), Number(r), r.Word(T::kTextNumber), X(r, T::kX1),
                   Y(r, T::kY1), X(r, T::kX2), Y(r, T::kY2), r.Word(T::kLine), font,
                   Size(r, T::kSize), Colour(r, T::kColour));
}

void FormelUnit(const RecordView& r) {
  using F = FormulaFields;
  // Both strings must end inside their fields, or nothing is created.
  const char* formula = r.String(F::kSource, F::kSourceField);
  const char* font = r.String(F::kFont, F::kFontField);
  if (formula && font && H().CreateFormel)
    H().CreateFormel(TheDocument, Page(r), Number(r), X(r, F::kX), Y(r, F::kY), formula, font,
                     Size(r, F::kSize), Colour(r, F::kColour));
}

// Kind 12: page commands.

void GoToPageUnit(const RecordView& r) {
  // Only the number field is passed, as the page to go to; the unit's page field is not read.
  if (H().GoToPage) H().GoToPage(TheDocument, Number(r));
}

void BackgroundUnit(const RecordView& r) {
  // The page number comes from the number field and the background from the extra word, filtered
  // by SafeBackground.
  if (H().SetPageBackground)
    H().SetPageBackground(TheDocument, Number(r), SafeBackground(r.Word(MSG_EXTRA)));
}

// Codes 23 and 24 share this body; show is 1 to show the overlay and 0 to hide it.
template <int show>
void OverlayUnit(const RecordView& r) {
  if (H().ShowOverlay) H().ShowOverlay(TheDocument, Page(r), Number(r), show);
}

// Kind 13: changes.

template <void (*DispatchHandlers::*handler)(TavoPageList*, int, int)>
void ObjectChange(const RecordView& r) {
  if (H().*handler) (H().*handler)(TheDocument, Page(r), Number(r));
}

// The filter is a template argument, so each row picks its own check; AsIs passes arrow style and
// truncation values through unchanged.
template <void (*DispatchHandlers::*handler)(TavoPageList*, int, int, int), int (*value)(int)>
void ValueChange(const RecordView& r) {
  if (H().*handler) (H().*handler)(TheDocument, Page(r), Number(r), value(r.Word(C::kValue)));
}

int AsIs(int value) { return value; }

void MoveUnit(const RecordView& r) {
  if (H().MoveObject) H().MoveObject(TheDocument, Page(r), Number(r), X(r, C::kX), Y(r, C::kY));
}

// The same value field that other changes read as a word is read here as a float.
void FontSizeUnit(const RecordView& r) {
  if (H().SetObjectFontSize) H().SetObjectFontSize(TheDocument, Page(r), Number(r), Size(r, C::kValue));
}

void FontUnit(const RecordView& r) {
  // The name runs to its NUL; its field is the rest of the unit.
  const char* font = r.String(C::kFont, r.length());
  // The row requires only kFont + 1 bytes, so a name without a NUL before the unit's end makes
  // String give null and drops the unit.
  if (font && H().SetObjectFont) H().SetObjectFont(TheDocument, Page(r), Number(r), font);
}

// One byte is the character and one word its index in the text.
void PutCharUnit(const RecordView& r) {
  if (H().PutTextChar)
    H().PutTextChar(TheDocument, Page(r), Number(r), r.Byte(CharFields::kCharacter),
                    r.Word(CharFields::kIndex));
}

void TailUnit(const RecordView& r) {
  // The tail runs to its NUL; its field is the rest of the unit.
  const char* tail = r.String(TailFields::kTail, r.length());
  if (tail && H().ReplaceTextTail)
    H().ReplaceTextTail(TheDocument, Page(r), r.Word(TailFields::kTextNumber), tail,
                        r.Word(TailFields::kFrom));
}

void PointsUnit(const RecordView& r) {
  if (!H().AppendPoints) return;
  // Byte length 20 gives 20 / 8 = 2 points, which are read as 4 floats at kData, kData+4, kData+8
  // and kData+12. The unit therefore needs 16 bytes past kData. The handler still gets the raw 20.
  int length = r.Word(P::kByteLength);
  if (length < 0) return;
  size_t points = static_cast<size_t>(length) / 8;
  // kData is this row's reads, so the subtraction starts from a length already checked.
  if (points > (r.length() - P::kData) / 8) return;
  std::vector<float> floats(points * 2);
  for (size_t i = 0; i < floats.size(); ++i) floats[i] = r.Float(P::kData + 4 * i);
  H().AppendPoints(TheDocument, Page(r), Number(r), floats.data(), length, r.Word(P::kWordA),
                   r.Word(P::kWordB));
}

void DuplicateUnit(const RecordView& r) {
  // The copy gets the new number given in the unit and the position read from its own fields.
  if (H().DuplicateObject)
    H().DuplicateObject(TheDocument, Page(r), Number(r), r.Word(DuplicateFields::kNewNumber),
                        X(r, DuplicateFields::kX), Y(r, DuplicateFields::kY));
}

// Kind 23.

void DeleteUnit(const RecordView& r) {
  if (H().DeleteObject) H().DeleteObject(TheDocument, Page(r), Number(r));
}

void RemoveApplicationUnit(const RecordView& r) {
  if (H().RemoveApplication) H().RemoveApplication(Number(r));
}

// Kind 42: the telepointer goes off the window with the page's redraw.
void PointerOffUnit(const RecordView& r) {
  // DispatchMessage has already rejected a null document; the page is created if it is missing, so
  // that it can be redrawn.
  if (TheDocument->pointer) TheDocument->pointer->visible = 0;
  RedrawChanged(FindOrCreatePage(TheDocument, Page(r)));
}

using UnitDecoder = void (*)(const RecordView&);
// A marker for rows that match any code; FindRow tests for it before comparing codes.
constexpr int kAnyCode = INT_MIN;

// One row for each decodable kind and code pair; reads is the least unit length before decode may
// run.
struct UnitRow {
  int kind;
  int code;      // kAnyCode: the kind reads no code
  size_t reads;  // end of the last fixed field read
  UnitDecoder decode;
};

// Kinds 11, 21, 22 and 51, and sub-commands 13/4, 13/15 and 13/16, are
// accepted and ignored: like every kind and code without a row.
const UnitRow kUnits[] = {
    {KIND_DOCUMENT, kAnyCode, FileFields::kName + 1, DocumentUnit},
    {KIND_PAGES, kAnyCode, FileFields::kName + 1, PagesUnit},
    {KIND_APPLICATION, kAnyCode, ApplicationFields::kName + 1, ApplicationUnit},

    {KIND_OBJECT, 1, L::kEnd, LineUnit},
    {KIND_OBJECT, 2, B::kFilledEnd, FilledUnit<&DispatchHandlers::CreateFilledRect>},
    {KIND_OBJECT, 3, B::kOutlineEnd, OutLineUnit<&DispatchHandlers::CreateOutLineRect>},
    {KIND_OBJECT, 4, B::kFilledEnd, FilledUnit<&DispatchHandlers::CreateFilledCirc>},
    {KIND_OBJECT, 5, B::kOutlineEnd, OutLineUnit<&DispatchHandlers::CreateOutLineCirc>},
    {KIND_OBJECT, 9, S::kEnd, FreeHandUnit},
    {KIND_OBJECT, 10, G::kCount + 4, GroupUnit},
    {KIND_OBJECT, 11, ImageFields::kName + 1, ImageUnit},
    {KIND_OBJECT, 13, TextFields::kEnd, TextUnit},
    {KIND_OBJECT, 18, S::kEnd, FilledPolyUnit},
    {KIND_OBJECT, 20, S::kEnd, PolyLinesUnit},
    {KIND_OBJECT, 98, FormulaFields::kEnd, FormelUnit},

    {KIND_PAGE_COMMAND, 21, MSG_CODE + 4, GoToPageUnit},
    {KIND_PAGE_COMMAND, 22, MSG_EXTRA + 4, BackgroundUnit},
    {KIND_PAGE_COMMAND, 23, MSG_FIELDS, OverlayUnit<1>},
    {KIND_PAGE_COMMAND, 24, MSG_FIELDS, OverlayUnit<0>},

    {KIND_MODIFY, 1, MSG_FIELDS, ObjectChange<&DispatchHandlers::RaiseObject>},
    {KIND_MODIFY, 2, MSG_FIELDS, ObjectChange<&DispatchHandlers::LowerObject>},
    {KIND_MODIFY, 3, C::kMoveEnd, MoveUnit},
    {KIND_MODIFY, 5, C::kEnd, ValueChange<&DispatchHandlers::SetObjectLineWidth, SafeLineWidth>},
    {KIND_MODIFY, 6, C::kEnd, ValueChange<&DispatchHandlers::SetObjectLineStyle, SafeLineStyle>},
    {KIND_MODIFY, 7, C::kEnd, ValueChange<&DispatchHandlers::SetObjectArrowStyle, AsIs>},
    {KIND_MODIFY, 8, C::kEnd, FontSizeUnit},
    {KIND_MODIFY, 9, C::kFont + 1, FontUnit},
    {KIND_MODIFY, 11, C::kEnd, ValueChange<&DispatchHandlers::SetObjectColour, SafeColour>},
    {KIND_MODIFY, 12, C::kEnd, ValueChange<&DispatchHandlers::SetObjectColour, SafeColour>},
    {KIND_MODIFY, 13, CharFields::kLength, PutCharUnit},
    {KIND_MODIFY, 14, TailFields::kTail + 1, TailUnit},
    {KIND_MODIFY, 17, P::kData, PointsUnit},
    {KIND_MODIFY, 18, MSG_FIELDS, ObjectChange<&DispatchHandlers::DissolveGroup>},
    {KIND_MODIFY, 23, C::kEnd, ValueChange<&DispatchHandlers::TruncateText, AsIs>},
    {KIND_MODIFY, 99, DuplicateFields::kEnd, DuplicateUnit},

    {KIND_REMOVE, 1, MSG_FIELDS, DeleteUnit},
    {KIND_REMOVE, 2, MSG_CODE + 4, RemoveApplicationUnit},

    {KIND_POINTER_OFF, kAnyCode, MSG_FIELDS, PointerOffUnit},
};

// Linear scan in which the first match wins. Codes 11 and 12 of changes have separate rows that
// call the same handler.
const UnitRow* FindRow(int kind, int code) {
  for (const UnitRow& row : kUnits)
    if (row.kind == kind && (row.code == kAnyCode || row.code == code)) return &row;
  return nullptr;
}

// Kind 3: the page first, whatever the code; then a deleted object with the
// unit's number comes back instead of anything being created.
void ObjectUnit(const RecordView& r, const UnitRow* row) {
  // Page and number must be readable before anything else is done.
  if (!r.Reaches(MSG_FIELDS)) return;
  DeletedEntry* entry = TheDeletedList.Find(Number(r));
  // The row's length check is skipped when a deleted entry exists: any kind-3 unit reaching the
  // common fields brings the object back. A code without a row still creates the page.
  if (!entry && row && !r.Reaches(row->reads)) return;
  TavoPage* page = FindOrCreatePage(TheDocument, Page(r));
  if (entry) {
    UndoDeletion(page, entry);
    return;
  }
  if (row) row->decode(r);
}

}  // namespace

// While units are held, they are stored raw and not decoded here.
void DispatchMessage(const unsigned char* data, size_t length) {
  if (TheHeldUnits.holding()) {
    TheHeldUnits.Hold(data, length);
    return;
  }
  RecordView r(data, length);
  if (!TheDocument || !r.Reaches(MSG_KIND + 4)) return;
  int kind = r.Word(MSG_KIND);
  // Word gives 0 for a code past the end; such a unit reaches no row's reads.
  const UnitRow* row = FindRow(kind, r.Word(MSG_CODE));
  // Kind 3 goes to ObjectUnit even without a row, so that deleted objects can come back.
  if (kind == KIND_OBJECT) {
    ObjectUnit(r, row);
    return;
  }
  if (row && r.Reaches(row->reads)) row->decode(r);
}

// Pointer datagrams bypass the held units and the table. They need the full fixed length and
// TYPE_POINTER in the code field.
void HandlePointerDatagram(const unsigned char* data, size_t length) {
  RecordView r(data, length);
  if (!TheDocument || !r.Reaches(kPointerDatagramLength)) return;
  if (r.Word(MSG_CODE) != TYPE_POINTER) return;
  MoveTelepointer(TheDocument, Page(r), Number(r), X(r, PointerFields::kX),
                  Y(r, PointerFields::kY));
}
