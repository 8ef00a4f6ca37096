#include "receiver/ApplicationHandlers.h"

#include "document/Application.h"
#include "document/ApplicationList.h"

void StartApplication(const char* name, int number) {
  if (!TheApplicationList) TheApplicationList = new ApplicationList;
  Application* application = new Application(0, 0, "", name, number);
  TheApplicationList->append(application);
  application->Start();
}

void RemoveApplication(int number) {
  if (!TheApplicationList) return;
  for (int position = 0; Application* application = TheApplicationList->at(position);
       ++position) {
    if (application->number != number) continue;
    application->Stop();
    TheApplicationList->Delete(position);
    return;
  }
}
