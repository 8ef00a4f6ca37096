// The one factory from an object element of a tagged text file to a new
// drawing object (the caller owns it), or null when the element names none.
// flip is the height that turns y measured from the bottom into page y
// (0: no flip); directory (ending in '/') resolves the files that elements
// name. Elements deeper than kMaxElementDepth give no object.
#pragma once

class Application;
class DrawObject;
struct TagNode;

DrawObject* CreateObject(TagNode* element, int flip, const char* directory);

// An application element (APP): a new application with its file name and
// time window, run from the directory ("./" when none is given); null for
// any other element.
Application* ReadApp(TagNode* element, const char* directory);
