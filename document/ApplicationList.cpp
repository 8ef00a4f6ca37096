/*
 * Keeps the receiver's applications in a doubly linked list whose nodes it owns; Update walks it,
 * starting each application whose time window holds t and stopping the others.
 */
#include "document/ApplicationList.h"

#include <cstdio>
#include <new>

#include "document/Application.h"

ApplicationList* TheApplicationList = nullptr;

ApplicationList::~ApplicationList() {
  while (head) {
    ApplicationNode* next = head->next;
    delete head;
    head = next;
  }
}

void ApplicationList::append(Application* application) {
  // The new node goes at the tail, found by walking from head, so each append costs the list's
  // length; when allocation fails, the application is just not listed.
  ApplicationNode* node = new (std::nothrow) ApplicationNode{application, nullptr, nullptr};
  if (!node) {
    std::fputs("operator new failed\n", stderr);
    return;
  }
  if (!head) {
    head = node;
    return;
  }
  ApplicationNode* last = head;
  while (last->next) last = last->next;
  node->prev = last;
  last->next = node;
}

Application* ApplicationList::Delete(int position) {
  ApplicationNode* node = head;
  for (int i = 0; node && i < position; ++i) node = node->next;
  // Checked after the walk because a negative position leaves node at head, which would otherwise
  // be unlinked.
  if (position < 0 || !node) {
    std::fprintf(stderr, "ApplicationList::delete: pos %d doesn't exist!\n", position);
    return nullptr;
  }
  // The first node has no prev, so head moves on to its successor instead.
  if (node->prev) node->prev->next = node->next;
  else head = node->next;
  if (node->next) node->next->prev = node->prev;
  Application* application = node->application;
  delete node;
  return application;
}

Application* ApplicationList::at(int position) const {
  if (position < 0) return nullptr;
  ApplicationNode* node = head;
  for (int i = 0; node && i < position; ++i) node = node->next;
  return node ? node->application : nullptr;
}

int ApplicationList::count() const {
  int n = 0;
  for (ApplicationNode* node = head; node; node = node->next) ++n;
  return n;
}

Application* ApplicationList::Update(int t) {
  Application* last = nullptr;
  for (ApplicationNode* node = head; node; node = node->next) {
    Application* application = node->application;
    if (!application) continue;
    // In 64 bits: the margin must not overflow at the ends of the range.
    long long from = static_cast<long long>(application->begin) - 1000;
    long long to = static_cast<long long>(application->end) + 1000;
    // Example: begin 5000 and end 8000 give a window from 4000 to 9000 inclusive; Start returns at
    // once if the application already runs.
    if (from <= t && t <= to) {
      application->Start();
      last = application;
    } else {
      application->Stop();
    }
  }
  return last;
}
