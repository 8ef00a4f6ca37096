#include "receiver/ApplicationHandlers.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "document/Application.h"
#include "document/ApplicationList.h"

namespace {

// Removed applications whose program may still run: the record is what
// the reaper watches, so it stays until the program has been reaped (or
// never ran), lest the program be left a zombie. Owned here, so that the
// records still waiting at exit go with the vector.
std::vector<std::unique_ptr<Application>> stopping;

void ReleaseStopped() {
  stopping.erase(std::remove_if(stopping.begin(), stopping.end(),
                                [](const std::unique_ptr<Application>& application) {
                                  return !application->child.listed || application->child.ended;
                                }),
                 stopping.end());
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
    stopping.emplace_back(TheApplicationList->Delete(position));
    return;
  }
}
