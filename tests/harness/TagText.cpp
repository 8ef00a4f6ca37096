/*
 * Parses tagged text held in a string with TagFile, and builds from it either one drawing object
 * through the factory or a whole page list; it also captures the text an object's Write produces.
 */
#include "tests/harness/TagText.h"

#include "document/ObjectFactory.h"
#include "document/TavoPageList.h"
#include "objects/DrawObject.h"
#include "tests/harness/DrawTarget.h"

std::unique_ptr<TagFile> ParseTags(const std::string& text) {
  return std::make_unique<TagFile>("test", text.data(), text.size());
}

std::unique_ptr<DrawObject> ObjectFromText(const std::string& text, int flip,
                                           const char* directory) {
  // Inside an element, as in a layer: the reader scans the root's own text
  // by other rules.
  std::unique_ptr<TagFile> file = ParseTags("<LAYER>\n" + text + "\n</LAYER>\n");
  // Null when the text holds no element inside the layer.
  if (!file->root || !file->root->firstChild) return nullptr;
  // Only the first element is made into an object; any later ones are parsed and dropped. The
  // factory's raw pointer becomes owned by the unique_ptr.
  return std::unique_ptr<DrawObject>(CreateObject(file->root->firstChild, flip, directory));
}

std::string WrittenTags(TavoObject* object) {
  return WrittenText([object](FILE* out) { object->Write(out); });
}

std::unique_ptr<TavoPageList> DocumentFromText(const std::string& text, const char* directory) {
  auto document = std::make_unique<TavoPageList>();
  std::unique_ptr<TagFile> file = ParseTags(text);
  // Text without a root leaves the page list as constructed, with nothing read into it.
  if (file->root) document->ReadFrom(file->root, directory);
  return document;
}
