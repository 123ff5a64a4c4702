// The save store: one table in memory, read once at start-up, written whole on suspend and exit, and when a run ends.

#include "core/settings.h"

#include <cstddef>
#include <limits>

#include "eng.h"

namespace settings {
namespace {

Table& store() {
  static Table table;
  return table;
}

Table firstLaunchContent() { return Table{{"DummyEntry", std::string("1")}}; }

// A full disk or a read-only folder is told once on standard error; the game goes on with the store in memory.
void write(const char* file, const Table& table, eng::platform::WriteMode mode = eng::platform::WriteMode::Replace) {
  eng::platform::writeDocument(file, encode(table), mode);
}

// Far beyond any save of ours (a few dozen keys fill less than 2 KB), and small enough to read at once.
constexpr std::size_t kLargestSave = 4u << 20;

// What lies in the documents folder under a save file's name.
struct StoredFile {
  bool present = false;             // something is there, even if it cannot be read
  std::optional<std::string> text;  // its content, when it is a file that could be read
};

// Only a plain file of a sensible size is read. A folder, a pipe, a device or a link put where a save belongs
// would fail, block the start or lead out of the folder; it is there all the same, so it counts as a damaged
// save and never as a first launch (which would overwrite the backup, perhaps all that is left of the player's
// progress).
StoredFile readStored(const char* file) {
  if (!eng::platform::documentExists(file)) return {};
  return {.present = true, .text = eng::platform::readDocument(file, kLargestSave)};
}

}  // namespace

void open() {
  std::optional<Table> table;
  const StoredFile save = readStored(kSaveFile);
  if (save.text) table = decode(*save.text);

  if (!table && !save.present && !eng::platform::documentExists(kBackupFile)) {
    // First launch, with neither file: the save file is created now and the backup right after, with the same text.
    // Neither waits for the disk: a crash that loses or tears them leads the next start to this same content
    // (both missing, or a damaged save beside a backup without a table), so there is nothing yet to keep.
    table = firstLaunchContent();
    write(kSaveFile, *table, eng::platform::WriteMode::ReplaceUnflushed);
    store() = std::move(*table);
    write(kBackupFile, store(), eng::platform::WriteMode::ReplaceUnflushed);
    return;
  }

  if (!table) {
    // A damaged or missing save beside a backup: rebuilt from the backup when it holds a table, else started
    // afresh. The backup stays as it is.
    std::optional<Table> restored;
    if (const StoredFile backup = readStored(kBackupFile); backup.text) restored = decode(*backup.text);
    store() = restored ? std::move(*restored) : firstLaunchContent();
    write(kSaveFile, store());
    return;
  }

  // Healthy start: the backup becomes a copy of what was just read, unless it already holds those very bytes (a
  // player who starts again without having played: nothing to write, nor to wait for the disk to hold).
  store() = std::move(*table);
  const std::string text = encode(store());
  if (const StoredFile backup = readStored(kBackupFile); backup.text == text) return;
  eng::platform::writeDocument(kBackupFile, text);
}

void saveVar(const std::string& key, Value value) { store()[key] = std::move(value); }

void addToNumber(const std::string& key, long long amount) {
  long long sum = 0;
  if (__builtin_add_overflow(loadNumber(key).value_or(0), amount, &sum)) {
    sum = amount > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
  }
  saveVar(key, sum);
}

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

void startSave() { eng::platform::startDocumentWrite(kSaveFile, encode(store())); }

const Table& all() { return store(); }

void resetForTests() { store().clear(); }

}  // namespace settings
