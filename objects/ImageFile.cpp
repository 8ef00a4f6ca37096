// Reading an image file through ImageMagick. Names come from documents and
// data units, so the name is never handed to ImageMagick (which would take
// "fmt:", "|command" and "@list" forms in it): the file is opened here as
// a plain file, bounded in size, and decoded from memory.
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <magick/MagickCore.h>

#include "base/MonotonicClock.h"
#include "base/ReadFull.h"
#include "objects/ImageCache.h"

namespace {

constexpr size_t kMaxImageFileBytes = 64u << 20;

// Formats whose content names further files or scripts, and those whose
// coder hands the file to another program (Ghostscript for the PostScript
// and PDF family, a web client, a video or raw-photo decoder, a printer
// language renderer): refused here, whatever the machine's own ImageMagick
// policy allows. Coders that name a delegate of their own are refused as
// well (DelegatedFormat).
const char* const kRefusedFormats[] = {
    // Content that names other files or scripts.
    "MSL", "MVG", "SVG", "MSVG", "RSVG", "TXT", "TEXT", "EPHEMERAL", "HTML", "URL", "INLINE",
    // Ghostscript: the PostScript and PDF family, XPS and PCL.
    "PS", "PS2", "PS3", "EPS", "EPSF", "EPSI", "EPI", "EPT", "EPT2", "EPT3", "PDF", "PDFA",
    "EPDF", "AI", "XPS", "OXPS", "PCL", "GS",
    // Web clients, video and raw-photo decoders, and other programs.
    "HTTP", "HTTPS", "FTP", "HPGL", "DOT", "GV", "DVI", "DNG", "MPEG", "MPG", "MP4", "M2V",
    "M4V", "AVI", "MOV", "WMV", "MKV", "WEBM", "FLV", "VIDEO", "JXR", "WDP", "BPG", "UIL",
    // The X server's windows, and coders that show, print or edit.
    "X", "SHOW", "WIN", "PRINT", "LAUNCH", "EDIT", "BROWSE"};

// The decoded pixels of every image held, together (the cache keeps them
// all). Past that a picture is refused: nothing goes to a pixel cache file
// on disk, which would fill the temporary directory and outlive us.
constexpr MagickSizeType kPixelMemory = 256u << 20;

bool started = false;

void StartMagick() {
  if (started) return;
  started = true;
  MagickCoreGenesis(nullptr, MagickFalse);
  // Declared sizes are not trusted: a file that claims a huge picture is
  // refused before its pixels are allocated.
  SetMagickResourceLimit(WidthResource, 16384);
  SetMagickResourceLimit(HeightResource, 16384);
  SetMagickResourceLimit(AreaResource, 128u << 20);
  SetMagickResourceLimit(MemoryResource, kPixelMemory);
  SetMagickResourceLimit(MapResource, kPixelMemory);
  SetMagickResourceLimit(DiskResource, 0);
  // ImageMagick's own time limit counts from its first image and then ends
  // the process; a read's time is bounded by ReadClock instead.
}

// The deadline of one read, checked between rows as the coder reports them.
struct ReadClock {
  double deadline;
  bool over = false;
};

MagickBooleanType WithinReadTime(const char*, const MagickOffsetType, const MagickSizeType,
                                 void* data) {
  ReadClock* clock = static_cast<ReadClock*>(data);
  if (!clock->over && MonotonicSeconds() > clock->deadline) clock->over = true;
  return clock->over ? MagickFalse : MagickTrue;
}

void Warn(const char* path, const char* reason, const char* detail) {
  ExceptionInfo* exception = AcquireExceptionInfo();
  ThrowMagickException(exception, GetMagickModule(), FileOpenWarning, reason, "`%s': %s", path,
                       detail);
  CatchException(exception);
  DestroyExceptionInfo(exception);
}

// The whole file, or false for anything but a readable regular file of a
// bounded size (a FIFO or device must not block or stream forever).
bool ReadWholeFile(const char* path, std::vector<unsigned char>* data) {
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Warn(path, "UnableToOpenFile", std::strerror(errno));
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) Warn(path, "UnableToOpenFile", "not a regular file");
  if (ok && (st.st_size <= 0 || static_cast<unsigned long long>(st.st_size) > kMaxImageFileBytes)) {
    Warn(path, "UnableToReadImageData", st.st_size <= 0 ? "empty file" : "file too large");
    ok = false;
  }
  if (ok) {
    data->resize(static_cast<size_t>(st.st_size));
    int error;  // what arrived before a failing read is decoded all the same
    data->resize(ReadFull(fd, reinterpret_cast<char*>(data->data()), data->size(), &error));
    ok = !data->empty();
  }
  close(fd);
  return ok;
}

// A plain extension helps formats without a signature; anything else in
// the name is left out.
std::string FormatHint(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  const char* dot = std::strrchr(base, '.');
  if (!dot || !dot[1] || std::strlen(dot + 1) > 8) return "";
  for (const char* p = dot + 1; *p; p++)
    if (!std::isalnum(static_cast<unsigned char>(*p))) return "";
  return std::string("image") + dot;
}

// A delegate that decodes the format, or one of the format's own
// ("ps:alpha", "dng:decode"), into a picture: its coder runs an outside
// program. Delegates that convert between two formats ("png" to "bpg")
// are what writing would use, not reading. ImageMagick lists no hidden
// ("stealth") delegate, Ghostscript's among them: the formats that use
// those are named in kRefusedFormats.
bool DelegatedFormat(const char* magick) {
  const size_t length = std::strlen(magick);
  if (length == 0) return false;
  ExceptionInfo* exception = AcquireExceptionInfo();
  size_t count = 0;
  const DelegateInfo** delegates = GetDelegateInfoList("*", &count, exception);
  bool delegated = false;
  for (size_t i = 0; delegates && i < count && !delegated; i++) {
    const char* decode = delegates[i]->decode;
    const char* encode = delegates[i]->encode;
    delegated = decode && (!encode || !*encode) && strncasecmp(decode, magick, length) == 0 &&
                (decode[length] == '\0' || decode[length] == ':');
  }
  if (delegates) RelinquishMagickMemory(delegates);
  DestroyExceptionInfo(exception);
  return delegated;
}

}  // namespace

bool RefusedImageFormat(const char* magick) {
  if (!magick) return true;
  for (const char* name : kRefusedFormats)
    if (strcasecmp(magick, name) == 0) return true;
  StartMagick();
  return DelegatedFormat(magick);
}

double ImageReadSeconds = 2.0;

Image* ReadImageFile(const char* path) {
  if (!path) return nullptr;
  StartMagick();
  std::vector<unsigned char> data;
  if (!ReadWholeFile(path, &data)) return nullptr;

  ImageInfo* info = CloneImageInfo(nullptr);
  std::string hint = FormatHint(path);
  std::strncpy(info->filename, hint.c_str(), MaxTextExtent - 1);
  // Only the first frame is ever shown: the others are not decoded.
  info->scene = 0;
  info->number_scenes = 1;
  ReadClock clock;
  clock.deadline = MonotonicSeconds() + ImageReadSeconds;
  SetImageInfoProgressMonitor(info, WithinReadTime, &clock);
  ExceptionInfo* exception = AcquireExceptionInfo();
  SetImageInfoBlob(info, data.data(), data.size());
  SetImageInfo(info, 0, exception);
  Image* image = nullptr;
  if (RefusedImageFormat(info->magick)) {
    char detail[MaxTextExtent + 64];
    std::snprintf(detail, sizeof detail, "%s is a format this program does not read",
                  info->magick);
    Warn(path, "RefusedImageFormat", detail);
  } else {
    image = BlobToImage(info, data.data(), data.size(), exception);
    // Renderings and PostScript read red, green and blue.
    if (image && image->colorspace == CMYKColorspace) TransformImageColorspace(image, sRGBColorspace);
  }
  if (!image && (exception->severity == CacheError || exception->severity == ResourceLimitError)) {
    // Refused for its size: the one line names the file, not the name the
    // coder was given.
    std::string reason = exception->reason ? exception->reason : "too large";
    reason = reason.substr(0, reason.find(" `"));
    ClearMagickException(exception);
    Warn(path, reason.c_str(), "past what images may take");
  }
  // The clock is this read's: later work on the image must not ask it.
  for (Image* frame = image; frame; frame = GetNextImageInList(frame))
    SetImageProgressMonitor(frame, nullptr, nullptr);
  if (clock.over) {
    // What the coder made of the rows it had is not shown; the one line
    // says why, instead of what the coder reported of its cut-off rows.
    if (image) image = DestroyImageList(image);
    ClearMagickException(exception);
    char detail[64];
    std::snprintf(detail, sizeof detail, "read for more than %g s", ImageReadSeconds);
    Warn(path, "TimeLimitExceeded", detail);
  }
  CatchException(exception);
  DestroyExceptionInfo(exception);
  DestroyImageInfo(info);
  return image;
}

void EndImageReading() {
  if (!started) return;
  started = false;
  MagickCoreTerminus();
}
