// On the desktop SDL2_image is opened as a library while the game runs. Linked with the program, it and the
// libraries its other formats bring (TIFF, WebP, JPEG and theirs) would be loaded and set up before anything else
// at every launch, for a headless run too, which reads no picture unless it takes a screenshot. A window opens it
// on a thread of its own while SDL starts, long before its first pictures are decoded. A browser build links it
// in.

#include "display/image_codec.h"

#include "base/runtime_library.h"

namespace eng::detail {

namespace {

const ImageCodec* openCodec() {
  // Linked in, or opened by its run-time name on Linux, macOS and Windows, then the file the build found; every
  // function of the list found in it by name.
#define ZORBIC_IMAGE_LINK(name) c.name = &IMG_##name;
#define ZORBIC_IMAGE_FIND(name) platform::findFunction(library, "IMG_" #name, c.name)&&
  return platform::libraryFunctions<ImageCodec>(
      {"libSDL2_image-2.0.so.0", "libSDL2_image-2.0.0.dylib", "SDL2_image.dll", ZORBIC_IMAGE_LIBRARY},
      [](ImageCodec& c) { ZORBIC_IMAGE_FUNCTIONS(ZORBIC_IMAGE_LINK) },
      [](ImageCodec& c, void* library) { return ZORBIC_IMAGE_FUNCTIONS(ZORBIC_IMAGE_FIND) true; },
      {"SDL2_image", "the game plays on, but shows none of its pictures and writes no screenshots"});
#undef ZORBIC_IMAGE_FIND
#undef ZORBIC_IMAGE_LINK
}

}  // namespace

const ImageCodec* imageCodec() {
  // Set up for PNG once, as it is first opened.
  static const ImageCodec* const codec = [] {
    const ImageCodec* c = openCodec();
    if (c != nullptr) c->Init(IMG_INIT_PNG);
    return c;
  }();
  return codec;
}

}  // namespace eng::detail
