/*
 * The first scope opens the shared record and deletes it when destroyed; nested scopes only share
 * it.
 */
#include "objects/WrittenOnce.h"

WrittenOnce::Record* WrittenOnce::open_ = nullptr;

WrittenOnce::WrittenOnce() : record_(open_), owner_(open_ == nullptr) {
  if (owner_) record_ = open_ = new Record;
}

WrittenOnce::~WrittenOnce() {
  if (!owner_) return;
  delete record_;
  open_ = nullptr;
}
