/*
 * Builds a soak run's working directory and a sibling "outside" directory: documents, images,
 * FIFOs, symlinks leading outside, two shell programs and a krt link to the fed daemon program. A
 * failed image encoding, mkfifo, symlink or chmod returns the empty SoakDirectory, so dir and
 * outside are set only once all of those have worked.
 */
#include "tests/harness/SoakDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include "tests/harness/Child.h"
#include "tests/harness/DaemonFeed.h"
#include "tests/harness/TestImages.h"

namespace {

std::string Page(const std::string& objects) {
  // One page holding a single bottom-left layer around the objects.
  return "<PAGE backg=7 name=\"P\">\n<LAYER orient=bottomleft>\n" + objects + "</LAYER>\n</PAGE>\n";
}

std::string Document(const std::string& pages) { return "<DOC>\n" + pages + "</DOC>\n"; }

RgbPixels Solid(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  RgbPixels rgb;
  // Three bytes per pixel, so 64 x 64 gives 12288 bytes.
  for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {r, g, b});
  return rgb;
}

bool Program(const std::string& path, const std::string& script) {
  WriteFile(path, script);
  // False when the script cannot be made executable.
  return chmod(path.c_str(), 0755) == 0;
}

}  // namespace

SoakDirectory MakeSoakDirectory(const std::string& tag) {
  SoakDirectory soak;
  std::string dir = MakeTempDir(tag), outside = MakeTempDir(tag + "-outside");
  if (dir.empty() || outside.empty()) return soak;
  // The path of a file within dir.
  auto in = [&dir](const char* name) { return dir + "/" + name; };

  WriteFile(in("small.wb"),
            Document(Page("<FILLEDRECT x=900 y=100 width=60 height=40 fcolor=2></FILLEDRECT>\n"
                          "<IMAGE x=900 y=200 width=32 height=32 fname=ok.png></IMAGE>\n") +
                     Page("")));
  WriteFile(in("pages.wb"),
            Document(Page("<TEXT x=10 y=900>\n<TEXTITEM x=10 y=900 offx=0 offy=0 line=0 "
                          "font=Helvetica size=14.000000 ccolor=4>\nsoak\n</TEXTITEM>\n</TEXT>\n"
                          "<IMAGE x=950 y=300 width=64 height=64 fname=cut.png></IMAGE>\n"
                          "<TAVOPAGE fname=fifo.wb></TAVOPAGE>\n") +
                     Page("<OUTLINERECT x=950 y=400 width=30 height=30 fcolor=3 linewidth=2 "
                          "linestyle=1></OUTLINERECT>\n")));
  // One text line of 1 MiB.
  WriteFile(in("long.wb"),
            Document(Page("<TEXT x=10 y=100>\n<TEXTITEM x=10 y=100 offx=0 offy=0 line=0 "
                          "font=Times-Roman size=12.000000 ccolor=0>\n" +
                          std::string(1 << 20, 'x') + "\n</TEXTITEM>\n</TEXT>\n")));
  WriteFile(in("empty.wb"), "");
  WriteFile(in("broken.wb"), "<DOC><PAGE <<LAYER>>> </LAYER <FILLEDRECT x== y=\"\n<");
  mkdir(in("dir.wb").c_str(), 0755);

  RgbPixels green = Solid(64, 64, 0, 255, 0);
  if (!WriteImageAs(in("ok.png"), "PNG", 64, 64, green)) return soak;
  std::string whole = ReadFile(in("ok.png"));
  // The first half of a valid PNG, so its data ends early.
  WriteFile(in("cut.png"), whole.substr(0, whole.size() / 2));
  // 16384 x 16384 pixels from about 200 KB; and a header of 100000 x 100000.
  WriteFile(in("bomb.png"), ZeroPng(16384, 16384, 16384));
  // Only 4 rows of 1 + 12500 bytes are written, so the file stays small while its header claims
  // 100000 x 100000.
  WriteFile(in("huge.png"), ZeroPng(100000, 100000, 4));

  // A FIFO named like a document and one named like an image: opening either for reading blocks
  // while no writer has it open.
  if (mkfifo(in("fifo.wb").c_str(), 0644) != 0 || mkfifo(in("fifo.png").c_str(), 0644) != 0)
    return soak;
  WriteFile(
      outside + "/escape.wb",
      Document(Page("<FILLEDRECT x=100 y=100 width=300 height=200 fcolor=5></FILLEDRECT>\n")));
  if (!WriteImageAs(outside + "/escape.png", "PNG", 64, 64, Solid(64, 64, 255, 0, 255)))
    return soak;
  // The escape links point into outside, so a reader that follows symlinks reaches files beyond
  // dir.
  if (symlink((outside + "/escape.wb").c_str(), in("escape.wb").c_str()) != 0 ||
      symlink((outside + "/escape.png").c_str(), in("escape.png").c_str()) != 0)
    return soak;

  // quick exits at once; nap replaces the shell with a one-second sleep.
  if (!Program(in("quick"), "#!/bin/sh\nexit 0\n") ||
      !Program(in("nap"), "#!/bin/sh\nexec sleep 1\n"))
    return soak;
  // krt in dir resolves to the fed daemon program.
  if (symlink(FedDaemonProgram().c_str(), in("krt").c_str()) != 0) return soak;
  soak.dir = dir;
  soak.outside = outside;
  return soak;
}
