// The save store: one table in memory, read once at start-up, written whole on suspend and exit.

#include "core/settings.h"

#include <filesystem>
#include <system_error>

#include "eng.h"

namespace settings {
namespace {

Table& store() {
  static Table table;
  return table;
}

Table firstLaunchContent() { return Table{{"DummyEntry", std::string("1")}}; }

// A full disk or a read-only folder is not reported: the game goes on with the store in memory.
void write(const char* file, const Table& table) { eng::platform::writeDocument(file, encode(table)); }

bool documentExists(const char* file) {
  std::error_code ec;
  return std::filesystem::exists(eng::platform::documentsDir() + "/" + file, ec);
}

}  // namespace

void open() {
  std::optional<Table> table;
  if (std::optional<std::string> text = eng::platform::readDocument(kSaveFile)) {
    table = decode(*text);
  } else if (!documentExists(kSaveFile)) {
    // First launch: the save file is created now and the backup right after, with the same text.
    table = firstLaunchContent();
    write(kSaveFile, *table);
  }
  // A save file that exists but cannot be read counts as damaged, not as a first launch: a first launch would
  // overwrite the backup, which may be all that is left of the player's progress.

  if (!table) {
    // Damaged save: rebuilt from the backup when it holds a table, else started afresh. The backup stays as it is.
    std::optional<Table> restored;
    if (std::optional<std::string> backup = eng::platform::readDocument(kBackupFile)) restored = decode(*backup);
    store() = restored ? std::move(*restored) : firstLaunchContent();
    write(kSaveFile, store());
    return;
  }

  // Healthy start: the backup becomes a copy of what was just read.
  store() = std::move(*table);
  write(kBackupFile, store());
}

void saveVar(const std::string& key, Value value) { store()[key] = std::move(value); }

std::optional<Value> loadVar(const std::string& key) {
  const auto it = store().find(key);
  if (it == store().end()) return std::nullopt;
  return it->second;
}

std::optional<long long> loadNumber(const std::string& key) {
  const auto it = store().find(key);
  if (it == store().end()) return std::nullopt;
  if (const long long* n = std::get_if<long long>(&it->second)) return *n;
  return std::nullopt;
}

void forceSave() { write(kSaveFile, store()); }

const Table& all() { return store(); }

void resetForTests() { store().clear(); }

}  // namespace settings
