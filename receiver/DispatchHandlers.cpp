#include "receiver/DispatchHandlers.h"

#include "receiver/CreateHandlers.h"
#include "receiver/DeletedList.h"
#include "receiver/PageCommands.h"

namespace {

// Every entry not set here has no handler yet.
DispatchHandlers BuiltHandlers() {
  DispatchHandlers h{};
  h.CreateFilledRect = CreateFilledRect;
  h.CreateOutLineRect = CreateOutLineRect;
  h.CreateFilledCirc = CreateFilledCirc;
  h.CreateOutLineCirc = CreateOutLineCirc;
  h.GoToPage = GoToPage;
  h.SetPageBackground = SetPageBackground;
  h.ShowOverlay = ShowOverlay;
  h.DeleteObject = DeleteObject;
  return h;
}

}  // namespace

DispatchHandlers TheDispatchHandlers = BuiltHandlers();
