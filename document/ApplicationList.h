// The receiver's list of started applications.
#pragma once

class Application;

struct ApplicationNode {
  Application* application;
  ApplicationNode* prev;
  ApplicationNode* next;
};

// The started applications. The list owns its nodes, not the applications.
class ApplicationList {
 public:
  ApplicationList() = default;
  ~ApplicationList();
  ApplicationList(const ApplicationList&) = delete;
  ApplicationList& operator=(const ApplicationList&) = delete;

  void append(Application* application);
  // Unlinks the node at position (0 = first) and returns its application,
  // which lives on; null and a message when there is no such position.
  Application* Delete(int position);
  Application* at(int position) const;  // null outside the list
  int count() const;
  // Starts the applications whose time window (with a margin of 1000)
  // holds t and stops the others; the last one in its window, or null.
  Application* Update(int t);

  ApplicationNode* head = nullptr;
};

// The receiver's list, null until the first application is started.
extern ApplicationList* TheApplicationList;
