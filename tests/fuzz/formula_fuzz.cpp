// The formula typesetter and the formula object on any source, with no
// drawing target: items are not measured and nothing is drawn. The first
// byte is the size, the rest the source. Bytes that the notation does not
// know go to standard output, which is thrown away.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "base/MessageRecord.h"
#include "text/Formel.h"
#include "text/FormulaLayout.h"

namespace {
FILE* Sink() {
  static FILE* sink = std::fopen("/dev/null", "w");
  return sink;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const float fontSize = static_cast<float>(data[0]);
  // The source ends at its first NUL, as a string does.
  const std::string source(reinterpret_cast<const char*>(data + 1), size - 1);

  DrawObject** parts = FormulaLayout(0, 0, 0, source.c_str(), "Times-Roman", fontSize);
  int count = 0;
  while (parts[count]) count++;
  if (count >= kFormulaParts) __builtin_trap();
  for (int i = 0; i < count; i++) delete parts[i];

  Formel formel(100, 500, 0, 0, 3, source.c_str(), fontSize, "Symbol", -1);
  std::unique_ptr<Formel> copy(formel.Clone());
  if (FILE* sink = Sink()) {
    copy->Write(sink);
    copy->WriteTemplate(sink);
    copy->WritePostScript(sink);
  }
  int length = 0;
  std::unique_ptr<MessageRecord> record(copy->Encode(1, &length));
  copy->Move(-7, 9);
  return 0;
}
