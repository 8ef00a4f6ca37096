// The document's templates, first to last; each is named by its place.
#pragma once

struct Template;

struct TemplateList {
  // Appends the template and names it after its new place.
  void Add(Template* added);

  Template* first = nullptr;
};
