// The handlers that the dispatcher calls, one entry per change a data unit
// can carry, with the arguments already decoded and made safe. A null entry
// drops its units like any unit without a handler. Tests may swap the table
// to watch what the dispatcher decodes.
#pragma once

class TavoPageList;

struct DispatchHandlers {
  // Kinds 1, 2 and 31: files named in the unit.
  void (*LoadDocument)(const char* name);
  void (*InsertDocumentPages)(const char* name, int number);
  void (*StartApplication)(const char* name, int number);

  // Kind 3: creation, by wire type.
  void (*CreateLine)(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2, int unused,
                     int fcolor, int linewidth, int linestyle, int arrowstyle);
  void (*CreateFilledRect)(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                           int fcolor);
  void (*CreateOutLineRect)(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                            int fcolor, int linewidth, int linestyle);
  void (*CreateFilledCirc)(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                           int fcolor);
  void (*CreateOutLineCirc)(TavoPageList* doc, int p, int n, int x1, int y1, int x2, int y2,
                            int fcolor, int linewidth, int linestyle);
  void (*CreateFreeHand)(TavoPageList* doc, int p, int n, int fcolor, int linewidth, int first,
                         int last);
  void (*CreateFilledPoly)(TavoPageList* doc, int p, int n, int fcolor, int linewidth, int first,
                           int last);
  void (*CreatePolyLines)(TavoPageList* doc, int p, int n, int fcolor, int linewidth,
                          int linestyle, int first, int last);
  // The member array is the dispatcher's; the handler copies what it keeps.
  void (*CreateGroup)(TavoPageList* doc, int p, int n, const int* members, int count);
  void (*CreateImage)(const char* name, int p, int n, int x1, int y1, int x2, int y2);
  void (*CreateText)(TavoPageList* doc, int p, int n, int textNumber, int x, int y, int offx,
                     int offy, int line, const char* font, float size, int ccolor);
  void (*CreateFormel)(TavoPageList* doc, int p, int n, int x, int y, const char* formula,
                       const char* font, float size, int colour);

  // Kind 12: page commands.
  void (*GoToPage)(TavoPageList* doc, int n);
  void (*SetPageBackground)(TavoPageList* doc, int n, int colour);
  void (*ShowOverlay)(TavoPageList* doc, int p, int n, int show);

  // Kind 13: changes of an existing object.
  void (*RaiseObject)(TavoPageList* doc, int p, int n);
  void (*LowerObject)(TavoPageList* doc, int p, int n);
  void (*MoveObject)(TavoPageList* doc, int p, int n, int dx, int dy);
  void (*SetObjectLineWidth)(TavoPageList* doc, int p, int n, int linewidth);
  void (*SetObjectLineStyle)(TavoPageList* doc, int p, int n, int linestyle);
  void (*SetObjectArrowStyle)(TavoPageList* doc, int p, int n, int arrowstyle);
  void (*SetObjectFontSize)(TavoPageList* doc, int p, int n, float size);
  void (*SetObjectFont)(TavoPageList* doc, int p, int n, const char* font);
  void (*SetObjectColour)(TavoPageList* doc, int p, int n, int colour);
  void (*PutTextChar)(TavoPageList* doc, int p, int n, signed char character, int position);
  void (*ReplaceTextTail)(TavoPageList* doc, int p, int item, const char* tail, int position);
  // floats holds 2 x (length / 8) values, x and y alternating; the
  // dispatcher's, like the member array.
  void (*AppendPoints)(TavoPageList* doc, int p, int n, const float* floats, int length,
                       int word36, int word40);
  void (*DissolveGroup)(TavoPageList* doc, int p, int n);
  void (*TruncateText)(TavoPageList* doc, int p, int n, int length);
  void (*DuplicateObject)(TavoPageList* doc, int p, int n, int copy, int dx, int dy);

  // Kind 23.
  void (*DeleteObject)(TavoPageList* doc, int p, int n);
  void (*RemoveApplication)(int number);
};

// The table DispatchMessage uses.
extern DispatchHandlers TheDispatchHandlers;
