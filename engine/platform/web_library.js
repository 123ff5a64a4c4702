// The page's own versions of emscripten library functions, linked with --js-library (they replace emscripten's).

mergeInto(LibraryManager.library, {
  // The density the canvas is backed at, which SDL reads for a window that allows high density: the device's pixel
  // ratio, but never above 2. The web edition carries its pictures at @2x only, so a denser backing adds no
  // detail to them and costs a 3x phone more than twice the pixels to fill every frame (2.25 times a 2x backing);
  // only the texts would be a little sharper.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2);
  },
});
