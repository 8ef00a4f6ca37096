/*
 * Binds the dispatcher's handler table to the receiver's own functions from the handler headers,
 * once, when this global is initialized. Each entry takes the function of the same name, and every
 * entry of the struct is set, so no change kind drops its units the way a null entry would.
 */
#include "receiver/DispatchHandlers.h"

#include "receiver/ApplicationHandlers.h"
#include "receiver/BoxHandlers.h"
#include "receiver/ChangeHandlers.h"
#include "receiver/DeletedList.h"
#include "receiver/DocumentHandlers.h"
#include "receiver/GroupHandlers.h"
#include "receiver/LineHandlers.h"
#include "receiver/MediaHandlers.h"
#include "receiver/PageCommands.h"
#include "receiver/TextHandlers.h"

namespace {

// Every change a data unit can carry has its handler.
DispatchHandlers BuiltHandlers() {
  // Brace-initialized, so any entry left unassigned below would stay null rather than hold
  // garbage.
  DispatchHandlers h{};
  h.CreateFilledRect = CreateFilledRect;
  h.CreateOutLineRect = CreateOutLineRect;
  h.CreateFilledCirc = CreateFilledCirc;
  h.CreateOutLineCirc = CreateOutLineCirc;
  h.GoToPage = GoToPage;
  h.SetPageBackground = SetPageBackground;
  h.ShowOverlay = ShowOverlay;
  h.DeleteObject = DeleteObject;
  h.CreateLine = CreateLine;
  h.CreateFreeHand = CreateFreeHand;
  h.CreateFilledPoly = CreateFilledPoly;
  h.CreatePolyLines = CreatePolyLines;
  h.CreateGroup = CreateGroup;
  h.CreateText = CreateText;
  h.RaiseObject = RaiseObject;
  h.LowerObject = LowerObject;
  h.MoveObject = MoveObject;
  h.SetObjectLineWidth = SetObjectLineWidth;
  h.SetObjectLineStyle = SetObjectLineStyle;
  h.SetObjectArrowStyle = SetObjectArrowStyle;
  h.SetObjectFontSize = SetObjectFontSize;
  h.SetObjectFont = SetObjectFont;
  h.SetObjectColour = SetObjectColour;
  h.PutTextChar = PutTextChar;
  h.ReplaceTextTail = ReplaceTextTail;
  h.AppendPoints = AppendPoints;
  h.DissolveGroup = DissolveGroup;
  h.TruncateText = TruncateText;
  h.DuplicateObject = DuplicateObject;
  h.LoadDocument = LoadDocument;
  h.InsertDocumentPages = InsertDocumentPages;
  h.CreateImage = CreateImage;
  h.CreateFormel = CreateFormel;
  h.StartApplication = StartApplication;
  h.RemoveApplication = RemoveApplication;
  return h;
}

}  // namespace

// A copy of the built table, so a test may swap entries here without touching the handlers
// themselves.
DispatchHandlers TheDispatchHandlers = BuiltHandlers();
