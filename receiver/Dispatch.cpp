// Decoding of received data units: one table row per kind and code, with
// the end of the last fixed field the row reads. A unit that does not reach
// that far, whose string has no NUL inside its field and the unit, or whose
// count reaches past the unit is unusable and dropped without a word.
#include "receiver/Dispatch.h"

#include <climits>
#include <vector>

#include "base/FontSize.h"
#include "base/MessageRecord.h"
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

const DispatchHandlers& H() { return TheDispatchHandlers; }

int Page(const RecordView& r) { return r.Word(MSG_PAGE); }
int Number(const RecordView& r) { return r.Word(MSG_NUMBER); }
int X(const RecordView& r, size_t offset) { return FractionX(r.Float(offset)); }
int Y(const RecordView& r, size_t offset) { return FractionY(r.Float(offset)); }
int Colour(const RecordView& r, size_t offset) { return SafeColour(r.Word(offset)); }
int Style(const RecordView& r, size_t offset) { return SafeLineStyle(r.Word(offset)); }
int Width(const RecordView& r, size_t offset) { return SafeLineWidth(r.Word(offset)); }
float Size(const RecordView& r, size_t offset) { return UsableFontSize(r.Float(offset)); }

// Fixed string fields.
constexpr size_t kFileNameField = 32;
constexpr size_t kAppNameField = 64;
constexpr size_t kImageNameField = 64;
constexpr size_t kFontField = 64;
constexpr size_t kFormulaField = 4000;
// Members of a group record: the count at 44, the numbers at 52 + 8i.
constexpr size_t kGroupCount = 44;
constexpr size_t kGroupMembers = 52;
constexpr size_t kGroupStride = 8;
// Points of sub-command 17: the byte length at 44, the floats from 48 on.
constexpr size_t kPointLength = 44;
constexpr size_t kPointData = 48;

// Kinds 1, 2 and 31: a file name from byte 24 on.

void DocumentUnit(const RecordView& r) {
  const char* name = r.String(MSG_CODE, kFileNameField);
  if (name && H().LoadDocument) H().LoadDocument(name);
}

void PagesUnit(const RecordView& r) {
  const char* name = r.String(MSG_CODE, kFileNameField);
  if (name && H().InsertDocumentPages) H().InsertDocumentPages(name, Number(r));
}

void ApplicationUnit(const RecordView& r) {
  const char* name = r.String(MSG_CODE, kAppNameField);
  if (name && H().StartApplication) H().StartApplication(name, Number(r));
}

// Kind 3: creation.

void LineUnit(const RecordView& r) {
  if (H().CreateLine)
    H().CreateLine(TheDocument, Page(r), Number(r), X(r, 36), Y(r, 40), X(r, 44), Y(r, 48), 0,
                   Colour(r, 52), Width(r, 60), Style(r, 56), r.Word(64));
}

template <void (*DispatchHandlers::*handler)(TavoPageList*, int, int, int, int, int, int, int)>
void FilledUnit(const RecordView& r) {
  if (H().*handler)
    (H().*handler)(TheDocument, Page(r), Number(r), X(r, 36), Y(r, 40), X(r, 44), Y(r, 48),
                   Colour(r, 52));
}

template <void (*DispatchHandlers::*handler)(TavoPageList*, int, int, int, int, int, int, int,
                                             int, int)>
void OutLineUnit(const RecordView& r) {
  if (H().*handler)
    (H().*handler)(TheDocument, Page(r), Number(r), X(r, 36), Y(r, 40), X(r, 44), Y(r, 48),
                   Colour(r, 52), Width(r, 60), Style(r, 56));
}

void FreeHandUnit(const RecordView& r) {
  if (H().CreateFreeHand)
    H().CreateFreeHand(TheDocument, Page(r), Number(r), Colour(r, 36), Width(r, 44), r.Word(48),
                       r.Word(52));
}

void FilledPolyUnit(const RecordView& r) {
  if (H().CreateFilledPoly)
    H().CreateFilledPoly(TheDocument, Page(r), Number(r), Colour(r, 36), Width(r, 44),
                         r.Word(48), r.Word(52));
}

void PolyLinesUnit(const RecordView& r) {
  if (H().CreatePolyLines)
    H().CreatePolyLines(TheDocument, Page(r), Number(r), Colour(r, 36), Width(r, 44),
                        Style(r, 40), r.Word(48), r.Word(52));
}

void GroupUnit(const RecordView& r) {
  if (!H().CreateGroup) return;
  int count = r.Word(kGroupCount);
  // Member i ends at 56 + 8i: every one of them must lie inside the unit.
  if (count < 0 || static_cast<size_t>(count) > (r.length() - (kGroupMembers - 4)) / kGroupStride)
    return;
  std::vector<int> members(static_cast<size_t>(count));
  for (size_t i = 0; i < members.size(); ++i)
    members[i] = r.Word(kGroupMembers + kGroupStride * i);
  H().CreateGroup(TheDocument, Page(r), Number(r), members.data(), count);
}

void ImageUnit(const RecordView& r) {
  const char* name = r.String(56, kImageNameField);
  if (name && H().CreateImage)
    H().CreateImage(name, Page(r), Number(r), X(r, 36), Y(r, 40), X(r, 44), Y(r, 48));
}

void TextUnit(const RecordView& r) {
  const char* font = r.String(64, kFontField);
  if (font && H().CreateText)
    H().CreateText(TheDocument, Page(r), Number(r), r.Word(52), X(r, 36), Y(r, 40), X(r, 44),
                   Y(r, 48), r.Word(56), font, Size(r, 132), Colour(r, 60));
}

void FormelUnit(const RecordView& r) {
  const char* formula = r.String(44, kFormulaField);
  const char* font = r.String(4048, kFontField);
  if (formula && font && H().CreateFormel)
    H().CreateFormel(TheDocument, Page(r), Number(r), X(r, 36), Y(r, 40), formula, font,
                     Size(r, 4116), Colour(r, 4044));
}

// Kind 12: page commands.

void GoToPageUnit(const RecordView& r) {
  if (H().GoToPage) H().GoToPage(TheDocument, Number(r));
}

void BackgroundUnit(const RecordView& r) {
  if (H().SetPageBackground)
    H().SetPageBackground(TheDocument, Number(r), SafeBackground(r.Word(MSG_EXTRA)));
}

template <int show>
void OverlayUnit(const RecordView& r) {
  if (H().ShowOverlay) H().ShowOverlay(TheDocument, Page(r), Number(r), show);
}

// Kind 13: changes.

template <void (*DispatchHandlers::*handler)(TavoPageList*, int, int)>
void ObjectChange(const RecordView& r) {
  if (H().*handler) (H().*handler)(TheDocument, Page(r), Number(r));
}

template <void (*DispatchHandlers::*handler)(TavoPageList*, int, int, int), int (*value)(int)>
void ValueChange(const RecordView& r) {
  if (H().*handler) (H().*handler)(TheDocument, Page(r), Number(r), value(r.Word(36)));
}

int AsIs(int value) { return value; }

void MoveUnit(const RecordView& r) {
  if (H().MoveObject) H().MoveObject(TheDocument, Page(r), Number(r), X(r, 36), Y(r, 40));
}

void FontSizeUnit(const RecordView& r) {
  if (H().SetObjectFontSize) H().SetObjectFontSize(TheDocument, Page(r), Number(r), Size(r, 36));
}

void FontUnit(const RecordView& r) {
  // The name runs to its NUL; its field is the rest of the unit.
  const char* font = r.String(36, r.length());
  if (font && H().SetObjectFont) H().SetObjectFont(TheDocument, Page(r), Number(r), font);
}

void PutCharUnit(const RecordView& r) {
  if (H().PutTextChar)
    H().PutTextChar(TheDocument, Page(r), Number(r), r.Byte(44), r.Word(48));
}

void TailUnit(const RecordView& r) {
  // The tail runs to its NUL; its field is the rest of the unit.
  const char* tail = r.String(48, r.length());
  if (tail && H().ReplaceTextTail)
    H().ReplaceTextTail(TheDocument, Page(r), r.Word(40), tail, r.Word(44));
}

void PointsUnit(const RecordView& r) {
  if (!H().AppendPoints) return;
  int length = r.Word(kPointLength);
  if (length < 0) return;
  size_t points = static_cast<size_t>(length) / 8;
  if (points > (r.length() - kPointData) / 8) return;
  std::vector<float> floats(points * 2);
  for (size_t i = 0; i < floats.size(); ++i) floats[i] = r.Float(kPointData + 4 * i);
  H().AppendPoints(TheDocument, Page(r), Number(r), floats.data(), length, r.Word(36), r.Word(40));
}

void DuplicateUnit(const RecordView& r) {
  if (H().DuplicateObject)
    H().DuplicateObject(TheDocument, Page(r), Number(r), r.Word(44), X(r, 36), Y(r, 40));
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
  if (TheDocument->pointer) TheDocument->pointer->visible = 0;
  RedrawChanged(FindOrCreatePage(TheDocument, Page(r)));
}

using UnitDecoder = void (*)(const RecordView&);
constexpr int kAnyCode = INT_MIN;

struct UnitRow {
  int kind;
  int code;      // kAnyCode: the kind reads no code
  size_t reads;  // end of the last fixed field read
  UnitDecoder decode;
};

// Kinds 11, 21, 22 and 51, and sub-commands 13/4, 13/15 and 13/16, are
// accepted and ignored: like every kind and code without a row.
const UnitRow kUnits[] = {
    {KIND_DOCUMENT, kAnyCode, MSG_CODE + 1, DocumentUnit},
    {KIND_PAGES, kAnyCode, MSG_CODE + 1, PagesUnit},
    {KIND_APPLICATION, kAnyCode, MSG_CODE + 1, ApplicationUnit},

    {KIND_OBJECT, 1, 68, LineUnit},
    {KIND_OBJECT, 2, 56, FilledUnit<&DispatchHandlers::CreateFilledRect>},
    {KIND_OBJECT, 3, 64, OutLineUnit<&DispatchHandlers::CreateOutLineRect>},
    {KIND_OBJECT, 4, 56, FilledUnit<&DispatchHandlers::CreateFilledCirc>},
    {KIND_OBJECT, 5, 64, OutLineUnit<&DispatchHandlers::CreateOutLineCirc>},
    {KIND_OBJECT, 9, 56, FreeHandUnit},
    {KIND_OBJECT, 10, kGroupCount + 4, GroupUnit},
    {KIND_OBJECT, 11, 56 + 1, ImageUnit},
    {KIND_OBJECT, 13, 136, TextUnit},
    {KIND_OBJECT, 18, 56, FilledPolyUnit},
    {KIND_OBJECT, 20, 56, PolyLinesUnit},
    {KIND_OBJECT, 98, 4120, FormelUnit},

    {KIND_PAGE_COMMAND, 21, MSG_CODE + 4, GoToPageUnit},
    {KIND_PAGE_COMMAND, 22, MSG_EXTRA + 4, BackgroundUnit},
    {KIND_PAGE_COMMAND, 23, MSG_FIELDS, OverlayUnit<1>},
    {KIND_PAGE_COMMAND, 24, MSG_FIELDS, OverlayUnit<0>},

    {KIND_MODIFY, 1, MSG_FIELDS, ObjectChange<&DispatchHandlers::RaiseObject>},
    {KIND_MODIFY, 2, MSG_FIELDS, ObjectChange<&DispatchHandlers::LowerObject>},
    {KIND_MODIFY, 3, 44, MoveUnit},
    {KIND_MODIFY, 5, 40, ValueChange<&DispatchHandlers::SetObjectLineWidth, SafeLineWidth>},
    {KIND_MODIFY, 6, 40, ValueChange<&DispatchHandlers::SetObjectLineStyle, SafeLineStyle>},
    {KIND_MODIFY, 7, 40, ValueChange<&DispatchHandlers::SetObjectArrowStyle, AsIs>},
    {KIND_MODIFY, 8, 40, FontSizeUnit},
    {KIND_MODIFY, 9, 36 + 1, FontUnit},
    {KIND_MODIFY, 11, 40, ValueChange<&DispatchHandlers::SetObjectColour, SafeColour>},
    {KIND_MODIFY, 12, 40, ValueChange<&DispatchHandlers::SetObjectColour, SafeColour>},
    {KIND_MODIFY, 13, 52, PutCharUnit},
    {KIND_MODIFY, 14, 48 + 1, TailUnit},
    {KIND_MODIFY, 17, kPointData, PointsUnit},
    {KIND_MODIFY, 18, MSG_FIELDS, ObjectChange<&DispatchHandlers::DissolveGroup>},
    {KIND_MODIFY, 23, 40, ValueChange<&DispatchHandlers::TruncateText, AsIs>},
    {KIND_MODIFY, 99, 48, DuplicateUnit},

    {KIND_REMOVE, 1, MSG_FIELDS, DeleteUnit},
    {KIND_REMOVE, 2, MSG_CODE + 4, RemoveApplicationUnit},

    {KIND_POINTER_OFF, kAnyCode, MSG_FIELDS, PointerOffUnit},
};

const UnitRow* FindRow(int kind, int code) {
  for (const UnitRow& row : kUnits)
    if (row.kind == kind && (row.code == kAnyCode || row.code == code)) return &row;
  return nullptr;
}

// Kind 3: the page first, whatever the code; then a deleted object with the
// unit's number comes back instead of anything being created.
void ObjectUnit(const RecordView& r, const UnitRow* row) {
  if (!r.Reaches(MSG_FIELDS)) return;
  DeletedEntry* entry = TheDeletedList.Find(Number(r));
  if (!entry && row && !r.Reaches(row->reads)) return;
  TavoPage* page = FindOrCreatePage(TheDocument, Page(r));
  if (entry) {
    UndoDeletion(page, entry);
    return;
  }
  if (row) row->decode(r);
}

}  // namespace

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
  if (kind == KIND_OBJECT) {
    ObjectUnit(r, row);
    return;
  }
  if (row && r.Reaches(row->reads)) row->decode(r);
}

void HandlePointerDatagram(const unsigned char* data, size_t length) {
  RecordView r(data, length);
  if (!TheDocument || !r.Reaches(kPointerDatagramLength)) return;
  if (r.Word(MSG_CODE) != TYPE_POINTER) return;
  MoveTelepointer(TheDocument, Page(r), Number(r), X(r, 36), Y(r, 40));
}
