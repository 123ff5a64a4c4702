#pragma once
// The rewarded-video gateway, and the small service clients (analytics, push) behind interfaces of our own.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What a rewarded-video service tells the gateway.
struct VideoEvent {
  std::string phase;  // "completed", "failed", "skipped", "loaded", ...
};

// The rewarded-video service client. The desktop one plays a clip of our own full screen, with a countdown and a
// close button; headless runs drive it with the protocol's "ads" and "video" commands.
class RewardedVideoService {
 public:
  virtual ~RewardedVideoService() = default;
  virtual void init(const std::string& gameId, std::function<void(const VideoEvent&)> listener) = 0;
  virtual bool isReady(const std::string& placement) const = 0;
  virtual void show(const std::string& placement) = 0;
  virtual bool isShowing() const = 0;
};

class AdManager {
 public:
  explicit AdManager(std::unique_ptr<RewardedVideoService> service);
  void init();
  bool isVideoAvailable() const;
  // Keeps the callback as the pending reward (replacing any earlier one) and asks for a video.
  void showVideoAd(std::function<void()> onReward);
  RewardedVideoService& service() { return *service_; }

 private:
  void onEvent(const VideoEvent& e);
  std::unique_ptr<RewardedVideoService> service_;
  std::function<void()> pending_;
};

inline AdManager* admanager = nullptr;

// The desktop's rewarded-video service: our own clip full screen in the overlay, with a countdown and a close
// button (skipped); played to the end it reports "completed". Ready unless the protocol said `ads unavailable`; in
// headless runs the outcome comes only from the protocol's `video completed|failed|skipped`.
std::unique_ptr<RewardedVideoService> newDesktopVideoService();

namespace analytics {
struct Event {
  std::string name;
  std::map<std::string, std::string> params;
};
// Starts the client with the application key of the platform (start-up); forgets the events of an earlier run.
void start(const std::string& appKey);
// Appends the event as one JSON line to the documents folder's analytics log; also reported by the dump.
void logEvent(const std::string& name, const std::map<std::string, std::string>& params = {});
// The events logged since the last call (the dump drains them).
std::vector<Event> takeEvents();
}  // namespace analytics

// Push notifications: a local client that accepts the set-up and the clearing and does nothing else on a desktop.
namespace push {
void load();
void init(const std::string& appId, const std::string& senderNumber,
          std::function<void(const std::string& notification)> onOpened);
void clearAllNotifications();
}  // namespace push

// Store review: the desktop has no prompt; the request is counted (the dump's reviewRequests).
void requestStoreReview();
int storeReviewRequests();
void resetStoreReviewRequests();  // start-up
