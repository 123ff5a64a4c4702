#include "core/admanager.h"

#include <nlohmann/json.hpp>

#include "core/config.h"
#include "core/globals.h"
#include "eng.h"

namespace {
const char* kPlacement = "rewardedVideo";
}

// ---- The rewarded-video gateway ----

AdManager::AdManager(std::unique_ptr<RewardedVideoService> service) : service_(std::move(service)) {}

void AdManager::init() {
  const std::string gameId = config::text("services.json", ANDROID ? "video.androidGameId" : "video.gameId");
  service_->init(gameId, [this](const VideoEvent& e) { onEvent(e); });
}

bool AdManager::isVideoAvailable() const { return SIMULATOR || service_->isReady(kPlacement); }

void AdManager::showVideoAd(std::function<void()> onReward) {
  pending_ = std::move(onReward);
  service_->show(kPlacement);
}

void AdManager::onEvent(const VideoEvent& e) {
  // Only a video watched to the end pays; the pending reward stays set for the next completed video.
  if (e.phase != "completed" || !pending_) return;
  auto reward = pending_;  // the reward may ask for another video, replacing pending_
  reward();
}

// ---- Analytics: one JSON line per event in the documents folder ----

namespace analytics {

namespace {
std::string appKey;
std::vector<Event> sinceLastTake;
}  // namespace

void start(const std::string& key) {
  appKey = key;
  sinceLastTake.clear();
}

void logEvent(const std::string& name, const std::map<std::string, std::string>& params) {
  nlohmann::json line = {{"event", name}, {"params", nlohmann::json::object()}};
  for (const auto& [k, v] : params) line["params"][k] = v;
  // A file that cannot take the line (a pipe, a link, a full disk) is passed over: the event still counts.
  eng::platform::writeDocument("analytics.jsonl", line.dump() + "\n", eng::platform::WriteMode::Append);
  sinceLastTake.push_back({name, params});
}

std::vector<Event> takeEvents() {
  std::vector<Event> events;
  events.swap(sinceLastTake);
  return events;
}

}  // namespace analytics

// ---- Push notifications: nothing to do on a desktop ----

namespace push {
void load() {}
void init(const std::string&, const std::string&, std::function<void(const std::string&)>) {}
void clearAllNotifications() {}
}  // namespace push

// ---- Store review ----

namespace {
int reviewRequests = 0;
}
void requestStoreReview() { ++reviewRequests; }
int storeReviewRequests() { return reviewRequests; }
void resetStoreReviewRequests() { reviewRequests = 0; }
