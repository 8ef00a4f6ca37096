#include "receiver/ApplicationHandlers.h"

#include <vector>

#include "document/Application.h"
#include "document/ApplicationList.h"

namespace {

// Removed applications whose program may still run: the record is what
// the reaper watches, so it stays until the program has been reaped (or
// never ran), lest the program be left a zombie.
std::vector<Application*> stopping;

void ReleaseStopped() {
  size_t kept = 0;
  for (Application* application : stopping) {
    if (application->child.listed && !application->child.ended)
      stopping[kept++] = application;
    else
      delete application;
  }
  stopping.resize(kept);
}

}  // namespace

void StartApplication(const char* name, int number) {
  ReleaseStopped();
  if (!TheApplicationList) TheApplicationList = new ApplicationList;
  Application* application = new Application(0, 0, "", name, number);
  TheApplicationList->append(application);
  application->Start();
}

void RemoveApplication(int number) {
  if (!TheApplicationList) return;
  ReleaseStopped();
  for (int position = 0; Application* application = TheApplicationList->at(position);
       ++position) {
    if (application->number != number) continue;
    application->Stop();
    stopping.push_back(TheApplicationList->Delete(position));
    return;
  }
}
