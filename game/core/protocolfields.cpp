/*
 * Publishes the game's state as named JSON fields of the protocol's dump. Registration hands the
 * platform one callback per field, and the platform calls it for the text, so values are computed
 * at dump time and not stored here. Simple values come straight from globals and getters, while
 * the HUD, the save and the analytics events are assembled by helpers.
 */
#include "core/protocolfields.h"

#include <nlohmann/json.hpp>
#include <variant>

#include "core/admanager.h"
#include "core/globals.h"
#include "core/run.h"
#include "core/settings.h"
#include "eng.h"

namespace {

// Fields keep the order they are written in, as the protocol shows them.
using json = nlohmann::ordered_json;

json hud() {
  const auto state = hudState();
  if (!state) return nullptr;
  return {{"visible", state->visible}, {"time", state->time}, {"lives", state->lives}};
}

json save() {
  json out = json::object();
  // A plain reference, not a structured binding: clang 14 (and so emscripten) cannot capture one in a lambda.
  for (const auto& entry : settings::all()) {
    const auto& key = entry.first;
    // Visiting writes whichever type the setting holds, so numbers stay JSON numbers and texts
    // stay strings.
    std::visit([&out, &key](const auto& v) { out[key] = v; }, entry.second);
  }
  return out;
}

json analyticsSinceLastDump() {
  json out = json::array();
  for (const auto& e : analytics::takeEvents()) {
    // Starts as an object so that an event without parameters shows {} and not null.
    json params = json::object();
    for (const auto& [k, v] : e.params) params[k] = v;
    out.push_back({{"event", e.name}, {"params", params}});
  }
  return out;
}

void field(const std::string& name, std::function<json()> value) {
  eng::platform::setDumpField(name, [value = std::move(value)] { return value().dump(); });
}

}  // namespace

void registerProtocolFields() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  field("time", [] { return getTime(); });
  field("lives", [] { return getLives(); });
  field("numberOfQuestions", [] { return numberOfQuestions; });
  field("currentQuestion", [] { return currentQuestion; });
  field("playerMode", [] { return playerMode; });
  field("wantsMirrorMode", [] { return wantsMirrorMode; });
  field("hud", hud);
  field("continueOffer", [] { return isContinueOfferShowing(); });
  // The return type is spelled out because the two branches return different types, a text and
  // null.
  field("video", []() -> json {
    if (admanager && admanager->service().isShowing()) return "showing";
    return nullptr;
  });
  field("save", save);
  field("analytics", analyticsSinceLastDump);
  field("reviewRequests", [] { return storeReviewRequests(); });
}
