#pragma once
// SDL2_image's functions as the engine uses them (pictures read, screenshots written), opened while the game runs
// rather than with the program (see image_codec.cpp).

#include <SDL_image.h>

namespace eng::detail {

#define ZORBIC_IMAGE_FUNCTIONS(X) X(Init) X(Load) X(SavePNG_RW)

struct ImageCodec {
#define ZORBIC_IMAGE_MEMBER(name) decltype(&IMG_##name) name = nullptr;
  ZORBIC_IMAGE_FUNCTIONS(ZORBIC_IMAGE_MEMBER)
#undef ZORBIC_IMAGE_MEMBER
};

// The codec, opened and set up for PNG at the first call (a call made meanwhile on another thread waits for it);
// nullptr when its library cannot be found or lacks a function: pictures are then missing, as unreadable files
// are, and screenshots fail.
const ImageCodec* imageCodec();

}  // namespace eng::detail
