/*
 * Grabs the page-size area of a drawable through one shared-memory XImage set up in the
 * constructor, so that repeated reads need no new allocation. Grab copies the pixels into a
 * Picture, and HashOf hashes them in place. FirstDifference compares two Pictures pixel by pixel.
 * GrabbingDrawTest creates the Grabber after the base fixture's SetUp and destroys it before the
 * base TearDown.
 */
#include "tests/harness/PageGrabber.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

#include "base/PageFraction.h"

Grabber::Grabber(Display* display) : display_(display) {
  const int screen = DefaultScreen(display);
  image_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                           ZPixmap, nullptr, &segment_, kPageWidth, kPageHeight);
  // Without an image the constructor stops early and no segment is set up.
  if (!image_) return;
  segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) *
                                           image_->height, IPC_CREAT | 0600);
  segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  segment_.readOnly = False;
  attached_ = XShmAttach(display, &segment_);
  // The sync makes sure the server has attached. IPC_RMID then marks the segment for removal after
  // the last detach, so it does not outlive the process.
  XSync(display, False);
  shmctl(segment_.shmid, IPC_RMID, nullptr);
}

Grabber::~Grabber() {
  if (attached_) XShmDetach(display_, &segment_);
  if (image_) {
    // The server must be done with the detach before shmdt. data is cleared because XDestroyImage
    // would otherwise free the shared memory itself.
    XSync(display_, False);
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
  }
}

bool Grabber::Read(Drawable drawable) {
  // The whole kPageWidth x kPageHeight rectangle is read from (0,0), so the drawable must be at
  // least that large.
  return attached_ && XShmGetImage(display_, drawable, image_, 0, 0, AllPlanes);
}

Picture Grabber::Grab(Drawable drawable) {
  Picture picture;
  if (!Read(drawable)) return picture;
  picture.width = image_->width;
  picture.height = image_->height;
  picture.stride = image_->bytes_per_line;
  // depth is in bytes: 32 bits per pixel gives 4.
  picture.depth = image_->bits_per_pixel / 8;
  // The copy keeps the row padding, so stride stays valid for the indexing.
  picture.pixels.assign(image_->data,
                        image_->data + static_cast<size_t>(image_->bytes_per_line) * image_->height);
  return picture;
}

namespace {

// Eight bytes at a time, without the padding at the end of a row.
uint64_t Hash(const char* pixels, int width, int height, int stride, int depth) {
  uint64_t h = 1469598103934665603ull;
  // Only the visible bytes of a row are hashed: width 1280 at depth 4 is 5120 bytes, or 640 words.
  const size_t row = static_cast<size_t>(width) * depth;
  for (int y = 0; y < height; ++y) {
    const char* at = pixels + static_cast<size_t>(y) * stride;
    size_t x = 0;
    for (; x + 8 <= row; x += 8) {
      uint64_t word;
      // memcpy reads the word without needing aligned memory.
      std::memcpy(&word, at + x, 8);
      h = (h ^ word) * 1099511628211ull;
    }
    // Bytes left over after the last whole word are folded in one at a time.
    for (; x < row; ++x) h = (h ^ static_cast<unsigned char>(at[x])) * 1099511628211ull;
  }
  return h;
}

}  // namespace

uint64_t Grabber::HashOf(Drawable drawable) {
  // A failed read gives 0.
  if (!Read(drawable)) return 0;
  return Hash(image_->data, image_->width, image_->height, image_->bytes_per_line,
              image_->bits_per_pixel / 8);
}

std::string FirstDifference(const Picture& a, const Picture& b) {
  // Only the pixel buffer sizes are checked before comparing.
  if (a.pixels.size() != b.pixels.size()) return "pictures of different sizes";
  int count = 0, fx = -1, fy = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      // Each pixel's depth bytes are compared, and the padding is never looked at.
      const size_t at = static_cast<size_t>(y) * a.stride + static_cast<size_t>(x) * a.depth;
      if (std::equal(&a.pixels[at], &a.pixels[at] + a.depth, &b.pixels[at])) continue;
      // Rows are scanned in order, so the first difference is the topmost one, and the leftmost in
      // that row.
      if (count++ == 0) fx = x, fy = y;
    }
  // Identical pictures give "0 pixels differ, the first at (-1, -1)".
  return std::to_string(count) + " pixels differ, the first at (" + std::to_string(fx) + ", " +
         std::to_string(fy) + ")";
}

void GrabbingDrawTest::SetUp() {
  ReceiverDrawTest::SetUp();
  // The grabber needs display_, which is set by the base SetUp.
  grabber_ = std::make_unique<Grabber>(display_);
}

void GrabbingDrawTest::TearDown() {
  // The grabber goes before the base TearDown, because its destructor still uses display_.
  grabber_.reset();
  ReceiverDrawTest::TearDown();
}
