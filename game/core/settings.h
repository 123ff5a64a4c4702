#pragma once
// The save store: one flat table of keys to whole numbers or texts, kept in memory and written to
// "savefile2.mdk" (Base64 of a JSON object) on suspend and exit; "savefilebackup.mdk" keeps the last good copy.

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace settings {

using Value = std::variant<long long, std::string>;
using Table = std::map<std::string, Value>;

inline const char* kSaveFile = "savefile2.mdk";
inline const char* kBackupFile = "savefilebackup.mdk";

// Opens the store at start-up: reads the save file, or restores it from the backup, or starts afresh.
void open();
void saveVar(const std::string& key, Value value);
// Adds to the key's whole number (absent, or a text, counts as 0). A save may hold any number: a sum beyond the
// range of whole numbers stops at its end instead of wrapping round.
void addToNumber(const std::string& key, long long amount);
std::optional<Value> loadVar(const std::string& key);
// The key's value when it is a whole number (a text, even "1", is not).
std::optional<long long> loadNumber(const std::string& key);
// Writes the whole store to the save file (the backup is not touched).
void forceSave();
// The same write without waiting for the disk: the store's text is taken now and written by the documents
// writer, on disk before the next frame is shown, the next command of a script ends, the save is next written or
// read, and the game ends.
void startSave();
const Table& all();

// The file format, exposed for tests and the fuzzer.
std::string encode(const Table& t);
// No data (nullopt) when shorter than 10 characters, not Base64, not JSON, or JSON that is not an object.
// Values that are neither whole numbers nor texts are dropped.
std::optional<Table> decode(const std::string& text);

// Forgets the store (tests).
void resetForTests();

}  // namespace settings
