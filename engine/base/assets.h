#pragma once
// Where the game's assets are, for every layer that loads one (pictures, fonts, sounds, clips), and reading a whole
// file. The folder follows the options of the run under way, which the platform tells through assetFolderOption.

#include <string>

namespace eng::platform {

std::string assetPath(const std::string& file);  // full path of an asset by its file name
const std::string& assetDir();                   // the folder of the assets, without a trailing slash
// The data of a program installed or unpacked anywhere, found from the program's own folder (by default
// ../share/games/zorbic); empty for a program inside its build tree, which uses the folders its build made. The
// assets lie in its assets/ unless --assets or ZORBIC_ASSETS name another folder.
const std::string& programDataDir();

// The --assets option of the run under way (empty: none), set by the platform once it is linked in.
extern const std::string& (*assetFolderOption)();

namespace impl {
// Reads a whole file; false when it cannot be opened.
bool readFile(const std::string& path, std::string& out);
}  // namespace impl

}  // namespace eng::platform
