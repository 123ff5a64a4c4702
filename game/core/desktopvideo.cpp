// The desktop's rewarded-video service: a short clip of our own, full screen in the overlay, with a countdown to
// the reward and a close button that skips it. Headless runs never finish it by themselves: the protocol's
// `video completed|failed|skipped` says how it ends, and `ads available|unavailable` whether one is ready.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/admanager.h"
#include "core/config.h"
#include "core/globals.h"
#include "eng.h"

namespace {

constexpr float kFallbackSeconds = 5;  // when the clip cannot be loaded, the countdown alone runs this long

class DesktopVideoService;
// Set by the constructor, so the newest service is the one commanded, and null once that one is
// destroyed. The command handlers look it up at each call instead of capturing a service, because
// they stay registered for longer than a service may live.
DesktopVideoService* current = nullptr;  // the service the protocol's commands act on

class DesktopVideoService : public RewardedVideoService {
 public:
  DesktopVideoService() { current = this; }
  ~DesktopVideoService() override {
    // Only the service still registered clears the pointer: if B is built before A is destroyed,
    // A's destructor leaves B in place.
    if (current == this) current = nullptr;
  }

  // The outcome of each video goes to this listener; until it is set, report drops outcomes
  // silently.
  void init(const std::string& gameId, std::function<void(const VideoEvent&)> listener) override {
    listener_ = std::move(listener);
    registerCommands();
  }

  bool isReady(const std::string& placement) const override { return ready_ && !isShowing(); }

  // A call during a running video is ignored without an event. When no video is ready, "failed"
  // reaches the listener before show returns.
  void show(const std::string& placement) override {
    if (isShowing()) return;
    if (!ready_) {
      report("failed");
      return;
    }
    openPlayer();
  }

  bool isShowing() const override { return static_cast<bool>(player_); }

  void setReady(bool ready) { ready_ = ready; }

  // Closes the player, then tells the gateway how the video ended.
  void finish(const std::string& phase) {
    // The player is removed and forgotten before the report, so a listener already finds
    // isShowing() false and can ask for another video at once.
    if (eng::Group* p = player_.get()) p->removeSelf();
    player_ = {};
    report(phase);
  }

 private:
  void report(const std::string& phase) {
    if (listener_) listener_(VideoEvent{phase});
  }

  void openPlayer() {
    eng::Group* player = eng::newGroup(&eng::overlay());
    // From here isShowing() is true: this reference is the whole showing state, with no separate
    // flag to keep in step.
    player_ = player;
    eng::Rect* backdrop = eng::newRect(player, WIDTH / 2, HEIGHT / 2, WIDTH, HEIGHT);
    eng::ui::fillScreen(backdrop, 10);
    backdrop->setFillColor(0, 0, 0);
    // Consuming every touch keeps the game underneath from reacting while the video is up. The
    // close button is added later, so it lies above the backdrop and still gets its taps.
    backdrop->setTouchHandler([](const eng::Touch&) { return true; });

    eng::ui::VideoView* clip = eng::ui::newVideoView(player, WIDTH / 2, HEIGHT / 2, WIDTH, HEIGHT);
    float seconds = kFallbackSeconds;
    // A clip that loads but reports no duration is treated like one that failed to load: the title
    // and the fallback countdown take its place.
    if (clip->load(config::text("services.json", "video.desktopClip")) && clip->duration() > 0) {
      seconds = clip->duration();
      clip->play();
    } else {
      eng::Text* title = eng::newText(player, {.text = "Rewarded Video",
                                               .x = WIDTH / 2,
                                               .y = HEIGHT / 2,
                                               .font = TEXT,
                                               .fontSize = 28,
                                               .align = eng::Align::Center});
      title->setFillColor(255, 255, 255);
    }

    eng::Text* countdown = eng::newText(player, {.text = countdownText(seconds), .font = TEXT, .fontSize = 18});
    countdown->anchorX = 0;
    eng::ui::anchorToScreen(countdown, [](eng::DisplayObject& o) {
      o.x = minVisibleX + 10;
      o.y = minVisibleY + 15;
    });
    countdown->setFillColor(255, 255, 255);

    eng::Image* close = eng::newImage(player, "CloseButton.png", 40, 40);
    eng::ui::anchorToScreen(close, [](eng::DisplayObject& o) {
      o.x = maxVisibleX - 25;
      o.y = minVisibleY + 25;
    });
    // Headless runs end a video only by the protocol's command.
    eng::onTap(close, [this] {
      if (!eng::platform::onVirtualClock()) {
        eng::platform::noteForReplay("video skipped");  // a replay, on the virtual clock, is told so
        finish("skipped");
      }
    });

    // Shared because the callback has to keep its running total from one frame to the next.
    auto elapsed = std::make_shared<double>(0);
    eng::Ref<eng::Text> countdownRef = countdown;
    eng::onEnterFrame(
        [this, elapsed, seconds, countdownRef] {
          *elapsed += eng::kStepMs / 1000;
          const double left = std::max(0.0, seconds - *elapsed);
          if (eng::Text* c = countdownRef.get()) {
            const std::string text = countdownText(static_cast<float>(left));
            // The text is set only when the shown second changes: from 5 seconds, it stays "Reward
            // in 5" until 4 or less are left.
            if (c->text() != text) c->setText(text);
          }
          // On the virtual clock the countdown rests at 0 until a command ends the video. The note
          // has the wording of the `video` command, so a replay ends through the same finish. That
          // call comes last because it removes the player this callback belongs to.
          if (left <= 0 && !eng::platform::onVirtualClock()) {
            eng::platform::noteForReplay("video completed");
            finish("completed");
          }
        },
        eng::Owner::object(player));
  }

  static std::string countdownText(float secondsLeft) {
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when the time is over.
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft)));
  }

  static void registerCommands() {
    // Commands are registered once per process, however many services are initialised.
    static bool registered = false;
    if (registered) return;
    registered = true;
    eng::platform::registerCommand("ads", [](const std::vector<std::string>& args, std::string& error) {
      if (args.size() != 1 || (args[0] != "available" && args[0] != "unavailable")) {
        error = "usage: ads available|unavailable";
        return false;
      }
      if (!current) {
        error = "no rewarded-video service";
        return false;
      }
      // Affects the next show or isReady; a video already on screen plays on.
      current->setReady(args[0] == "available");
      return true;
    });
    eng::platform::registerCommand("video", [](const std::vector<std::string>& args, std::string& error) {
      if (args.size() != 1 || (args[0] != "completed" && args[0] != "failed" && args[0] != "skipped")) {
        error = "usage: video completed|failed|skipped";
        return false;
      }
      // finish reports even without a player, so this check keeps a stray command from sending the
      // listener an outcome for no video.
      if (!current || !current->isShowing()) {
        error = "no video is showing";
        return false;
      }
      current->finish(args[0]);
      return true;
    });
  }

  std::function<void(const VideoEvent&)> listener_;
  bool ready_ = true;
  eng::Ref<eng::Group> player_;
};

}  // namespace

std::unique_ptr<RewardedVideoService> newDesktopVideoService() { return std::make_unique<DesktopVideoService>(); }
