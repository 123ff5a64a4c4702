// The video view: a clip of still frames from the asset folder, shown one after another at the clip's rate.
//
// A clip is a folder "clips/<name>/" holding clip.json ({"fps": 12, "frames": 48, "width": 146, "height": 260})
// and its frames frame_0001.png, frame_0002.png, ... The view advances once per step while it plays. A clip whose
// clip.json adds "format": "jpg" or "webp" has its frames as frame_0001.jpg or frame_0001.webp, ... (smaller
// copies). A clip.json that names a video file ("video": "clip.webm", as the web edition's) has no frames: the
// renderer draws the video at the view's time.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "base/assets.h"
#include "ui/ui.h"
#include "ui/ui_internal.h"

namespace eng::ui {
namespace {
// Float time adds up 1/60 s at a time; a hair short of the end counts as the end.
constexpr float kEndSlack = 1e-4f;
}  // namespace

VideoView::VideoView(float w, float h) : DisplayObject(Kind::Video) {
  setSize(w, h);
  frame_ = onEnterFrame([this] { advance(static_cast<float>(kStepMs / 1000.0)); }, Owner::object(this));
}

namespace {

// What a clip.json says, as far as a view takes it: nothing (ok false) when the file is missing or not a clip.
struct ClipDescription {
  bool ok = false;
  int fps = 0, frames = 0;
  std::string extension;
  std::string video;
};

ClipDescription describe(const std::string& path) {
  std::string text;
  if (!platform::impl::readFile(path, text)) return {};
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return {};
  const int fps = j.value("fps", 0), frames = j.value("frames", 0);
  if (fps <= 0 || frames <= 0) return {};
  const auto video = j.find("video");
  if (video != j.end()) {
    const std::string name = video->is_string() ? video->get<std::string>() : "";
    const bool plain = !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
    if (!plain) return {};
    return {true, fps, frames, "", name};
  }
  const auto format = j.find("format");
  if (format == j.end()) return {true, fps, frames, ".png"};
  for (const char* known : {"png", "jpg", "webp"}) {
    if (format->is_string() && *format == known) return {true, fps, frames, std::string(".") + known};
  }
  return {};
}

// Each clip's description is read once per start of the engine (a menu loads its clip at every visit); the
// engine's reset forgets them, so assets changed between two starts are read anew.
std::map<std::string, ClipDescription>& descriptions() {
  static std::map<std::string, ClipDescription> read;
  return read;
}

}  // namespace

void forgetClipDescriptions() { descriptions().clear(); }

bool VideoView::load(const std::string& clip) {
  const std::string path = platform::assetPath("clips/" + clip + "/clip.json");
  auto& read = descriptions();
  auto it = read.find(path);
  if (it == read.end()) {
    if (read.size() >= 16) read.clear();  // a game has a clip or two; keep the table small whatever is asked
    it = read.emplace(path, describe(path)).first;
  }
  const ClipDescription& d = it->second;
  if (!d.ok) return false;
  clip_ = clip;
  extension_ = d.extension;
  video_ = d.video;
  fps_ = d.fps;
  frames_ = d.frames;
  position_ = 0;
  playing_ = false;
  return true;
}

float VideoView::duration() const { return fps_ > 0 ? static_cast<float>(frames_) / static_cast<float>(fps_) : 0; }

void VideoView::seek(float seconds) { position_ = std::clamp(seconds, 0.f, duration()); }

void VideoView::play() {
  if (frames_ > 0 && position_ < duration() - kEndSlack) playing_ = true;
}

void VideoView::pause() { playing_ = false; }

int VideoView::currentFrame() const {
  if (frames_ == 0) return 0;
  const int f = static_cast<int>(std::floor(position_ * static_cast<float>(fps_) + kEndSlack)) + 1;
  return std::clamp(f, 1, frames_);
}

std::string VideoView::frameFile() const {
  if (clip_.empty()) return "";
  char name[32];
  std::snprintf(name, sizeof name, "frame_%04d", currentFrame());
  return "clips/" + clip_ + "/" + name + extension_;
}

void VideoView::advance(float seconds) {
  if (!playing_) return;
  position_ = std::min(duration(), position_ + seconds);
  if (position_ >= duration() - kEndSlack) {
    // The clip stops on its last frame and says so once.
    position_ = duration();
    playing_ = false;
    if (onEnded) {
      auto ended = onEnded;
      guarded("video", ended);
    }
  }
}

VideoView* newVideoView(Group* parent, float x, float y, float w, float h) {
  auto* view = new VideoView(w, h);
  view->x = x;
  view->y = y;
  (parent ? parent : &stage())->insert(view);
  return view;
}

}  // namespace eng::ui
