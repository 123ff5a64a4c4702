#pragma once
// The "native" facilities, drawn by us in the game's style: alert boxes, a scrolling view, a video view.

#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "time/time.h"

namespace eng::ui {

// ---- Alert boxes ----
// A modal-looking but non-blocking box in the overlay layer (timers, snow and music go on): a title, a message and
// one or two buttons. It swallows every touch beneath it. Pressing a button closes it, then calls the handler
// with the button's index (0-based, in the order given). Alerts belong to the process, not to a scene.
using AlertHandler = std::function<void(int buttonIndex)>;
Handle showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                 AlertHandler onButton = nullptr);
void cancelAlert(Handle alert);  // closes it without calling the handler

struct AlertInfo {
  std::string title, message;
  std::vector<std::string> buttons;
};
// Open alerts, bottom to top.
std::vector<AlertInfo> openAlerts();
// Presses the button with that label on the topmost alert. False when there is no such alert or button.
bool pressAlertButton(const std::string& label);

// ---- Scrolling view ----
struct ScrollViewOptions {
  float left = 0, top = 0;  // top-left corner, in the parent's coordinates
  float width = 480, height = 320;
  float bottomPadding = 0;  // extra room below the lowest content
  bool horizontalScrollDisabled = true;
  bool verticalScrollDisabled = false;
  Color background{0, 0, 0, 0};  // transparent by default
};
// Drag to scroll vertically, with a little momentum, or turn the mouse wheel over it; content is clipped to the
// view. The scrollable height is the content's bottom edge plus bottomPadding. A sideways swipe never moves it.
class ScrollView : public Group {
 public:
  explicit ScrollView(const ScrollViewOptions& o);
  // Where content goes: coordinates with the origin at the view's top-left corner.
  Group* content() const { return content_; }
  float scrollY() const;     // how far the content is scrolled up (0 at the top)
  float maxScrollY() const;  // content bottom + padding - view height, at least 0
  void scrollTo(float y);    // clamped to [0, maxScrollY]
  const ScrollViewOptions& options() const { return opts_; }
  float width() const override { return opts_.width; }
  float height() const override { return opts_.height; }
  bool clipsChildren() const override { return true; }

 private:
  ScrollViewOptions opts_;
  Group* content_;
  float velocity_ = 0, lastY_ = 0;
  bool dragging_ = false;
  float startY_ = 0;        // where the touch began, in the view's space
  bool scrolling_ = false;  // the touch has moved far enough to be a scroll, not a tap
  int stillSteps_ = 0;      // steps since the finger last moved
  Handle frame_;
  friend struct ScrollViewAccess;
};
ScrollView* newScrollView(Group* parent, const ScrollViewOptions& o);

// ---- Video view ----
// Plays a clip of frames from the asset folder ("clips/<name>/clip.json" and its frames) inside a box. A clip whose
// clip.json names a video file instead ("video": "clip.webm", as the web edition's) is drawn from it; the view's own
// clock, at the clip's rate and frame count, still says where it is and when it ends.
class VideoView : public DisplayObject {
 public:
  VideoView(float w, float h);
  bool load(const std::string& clip);  // false when the clip cannot be found
  void seek(float seconds);
  void play();
  void pause();
  bool isPlaying() const { return playing_; }
  float position() const { return position_; }  // seconds
  float duration() const;                       // seconds
  const std::string& clip() const { return clip_; }
  std::function<void()> onEnded;  // called once when the clip reaches its end
  // Engine internals.
  int currentFrame() const;  // 1-based; 0 before a clip is loaded
  // The asset the renderer draws for the current frame ("clips/<name>/frame_0001.png", or .jpg for a clip whose
  // clip.json says "format": "jpg"), empty without a clip.
  std::string frameFile() const;
  // The clip's video file ("clips/<name>/clip.webm"), empty for a clip of frames.
  std::string videoFile() const { return video_.empty() ? "" : "clips/" + clip_ + "/" + video_; }
  std::string drawnFile() const override { return video_.empty() ? frameFile() : videoFile(); }
  float drawnSeconds() const override { return position_; }
  bool drawnRunning() const override { return playing_; }
  void advance(float seconds);

 private:
  std::string clip_;
  std::string extension_ = ".png";
  std::string video_;
  int fps_ = 12, frames_ = 0;
  float position_ = 0;
  bool playing_ = false;
  Handle frame_;
};
VideoView* newVideoView(Group* parent, float x, float y, float w, float h);

}  // namespace eng::ui
