#pragma once
// One frame drawn by the engine, and the same picture drawn by bare SDL2: every textured quad with a texture of
// the same size, blend and scale mode, every shape, the clears and clips, in the same order. The engine's calls
// are recorded as it makes them (this binary stands in for SDL's drawing calls and passes them on).

#include <SDL.h>

#include <string>
#include <vector>

namespace bench {

struct DrawCall {
  enum Kind { Clear, Clip, Geometry } kind = Clear;
  SDL_Texture* texture = nullptr;  // Geometry: the engine's texture, or none for a shape
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  bool clipped = false;  // Clip: whether a rectangle is set
  SDL_Rect clip{};
};

// The textures made through this binary and not yet destroyed (SDL destroys those of a renderer it destroys
// without telling us: count only while the renderer lives).
struct TextureCount {
  long made = 0;  // since the renderer was made
  long count = 0, bytes = 0;
};
TextureCount texturesAlive();
void forgetTextures();  // the renderer is gone

// The calls of one engine frame into `renderer`.
std::vector<DrawCall> recordEngineFrame(SDL_Renderer* renderer);

// A bare SDL2 drawing of a recorded frame: its own textures, made once, drawn with the recorded quads.
class FloorFrame {
 public:
  FloorFrame(SDL_Renderer* renderer, std::vector<DrawCall> calls);
  ~FloorFrame();
  FloorFrame(const FloorFrame&) = delete;
  FloorFrame& operator=(const FloorFrame&) = delete;
  void draw() const;
  int quads() const { return quads_; }
  int shapes() const { return shapes_; }

 private:
  SDL_Renderer* renderer_;
  std::vector<DrawCall> calls_;
  std::vector<SDL_Texture*> own_;
  int quads_ = 0, shapes_ = 0;
};

// A recorded frame as text, for the bare program of bench/floor.cpp to hold and draw in a process of its own: one
// line per texture drawn (`texture ID W H FORMAT SCALEMODE`), then the calls in order (`clear`, `clip none`,
// `clip X Y W H`, `geometry ID|-1 BLEND VERTICES INDICES` followed by one `x y r g b a u v` line per vertex and one
// line of indices).
std::string describeFrame(const std::vector<DrawCall>& calls);

// The engine's whole frame as the window's loop draws it; then every drawing is waited for and presented.
void drawEngineFrame(SDL_Renderer* renderer);
void finishFrame(SDL_Renderer* renderer);

}  // namespace bench
