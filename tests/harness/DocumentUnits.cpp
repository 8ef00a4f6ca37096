/*
 * Loads a document into the receiver by writing the file into a fresh directory and sending a
 * document unit that names it by its relative name, from inside that directory. WrittenDocument
 * captures TheDocument's Write output in memory.
 */
#include "tests/harness/DocumentUnits.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "document/TavoPageList.h"
#include "receiver/Globals.h"
#include "tests/harness/Child.h"
#include "tests/harness/Units.h"

void LoadDocumentText(const std::string& contents, const std::string& tag) {
  const std::string dir = MakeTempDir(tag);
  char cwd[4096];
  // A failed ASSERT returns at once, so the working directory is changed only once the old one is
  // known.
  ASSERT_EQ(getcwd(cwd, sizeof cwd), cwd);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  WriteFile(tag + ".wb", contents);
  MessageRecord load = UnitOf(56, KIND_DOCUMENT, 0, 0, 0);
  load.PutString(MSG_CODE, 32, (tag + ".wb").c_str());
  SendUnit(load);
  ASSERT_EQ(chdir(cwd), 0);
}

std::string WrittenDocument() {
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  TheDocument->Write(out);
  std::fclose(out);
  // text and size are valid only after fclose, so they are read after it.
  std::string written(text, size);
  std::free(text);
  return written;
}
