// The command line: headless runs, the seed, folders and the screen size that tests and scripts choose.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace eng::platform {
namespace {

// Every option, as --help prints it (and the manual page is made from that): the value it takes, if any, and what
// it does. The parser takes the same names.
struct OptionInfo {
  const char* name;
  const char* value;  // nullptr for a flag
  const char* help;
};
constexpr OptionInfo kOptionTable[] = {
    {"--headless", nullptr,
     "run with no window and no sound device, on a virtual clock that moves only when a command says so; the "
     "commands are read one a line from --script or standard input"},
    {"--script", "FILE", "read the headless commands from FILE instead of standard input"},
    {"--seed", "N", "the random seed (a whole number), so that a run can be repeated"},
    {"--documents", "DIR", "keep the save in DIR, made when missing (default: SDL's preference folder for the game)"},
    {"--size", "WxH", "the window or headless screen in pixels (default: 1440x960)"},
    {"--platform", "NAME", "the platform the game is told it runs on (default: this one)"},
    {"--platform-version", "V", "the platform version the game is told (default: this system's release)"},
    {"--assets", "DIR",
     "load the pictures, sounds, music, clips and font from DIR (default: ZORBIC_ASSETS, else "
     "those installed with the program)"},
    {"--controls-card", nullptr, "a headless first launch shows the controls card over the menu, as a window does"},
    {"--record", "FILE",
     "write the session played in the window to FILE as a script of headless commands; its "
     "first line gives the command that replays it"},
    {"--help", nullptr, "print this help and exit"},
};

// Names match whole, with no abbreviations: "--doc" finds nothing. The pointer returned is into
// the constant table, so it stays good for the life of the process.
const OptionInfo* findOption(const std::string& name) {
  for (const OptionInfo& o : kOptionTable)
    if (name == o.name) return &o;
  return nullptr;
}

// The variables of the environment the game reads, printed after the options.
constexpr OptionInfo kEnvironmentTable[] = {
    {"ZORBIC_ASSETS", nullptr, "the folder of the assets, when --assets names none"},
    {"ZORBIC_CONFIG", nullptr, "the folder of the build settings: service keys, store addresses, sibling editions"},
};

// An entry's name (and value) in a column, its help wrapped at 80 columns beside it.
void printEntry(FILE* out, const OptionInfo& entry) {
  constexpr size_t kColumn = 26, kWidth = 80;
  std::string line = std::string("  ") + entry.name + (entry.value ? std::string(" ") + entry.value : "");
  const std::string help = entry.help;
  bool lineHasWords = false;
  // Each turn takes one word, up to the next space. After the last word find() gives npos, which
  // min() turns into the end of the text, so `at` lands one past it and the loop stops.
  for (size_t at = 0; at < help.size();) {
    const size_t space = std::min(help.find(' ', at), help.size());
    const std::string word = help.substr(at, space - at);
    // The 1 is the space before the word, and a line of exactly 80 still fits. The flag keeps an
    // entry's name and the first word of its help on one line, however long that word is.
    if (lineHasWords && line.size() + 1 + word.size() > kWidth) {
      std::fprintf(out, "%s\n", line.c_str());
      line.clear();
      lineHasWords = false;
    }
    if (lineHasWords) {
      line += ' ';
    } else {
      // The first word on a line starts at column 26: "  --platform-version V" is 22 characters
      // and gets 4 spaces, an emptied line gets 26. A name that reaches the column still gets one
      // space after it.
      line.resize(std::max(line.size() + 1, kColumn), ' ');
    }
    line += word;
    lineHasWords = true;
    at = space + 1;
  }
  std::fprintf(out, "%s\n", line.c_str());
}

void printHelp(FILE* out) {
  std::fputs(
      "usage: zorbic [OPTION]...\n"
      "The Zorbic Test: Christmas!, a trick-question puzzle game\n"
      "45 riddles, each solved by the one touch, drag, shake or turn of the device that nobody\n"
      "expects. Without options it plays in a window; F1 shows the keys that stand in for the device.\n"
      "\n"
      "Options:\n",
      out);
  for (const OptionInfo& o : kOptionTable) printEntry(out, o);
  std::fputs("\nEnvironment:\n", out);
  for (const OptionInfo& e : kEnvironmentTable) printEntry(out, e);
}

// Takes decimal digits alone, with no sign or space, and leaves `out` untouched when it refuses.
bool parseUnsigned(const std::string& s, uint32_t& out) {
  // UINT32_MAX, 4294967295, has ten digits. Stopping at ten also keeps the sum below within 64
  // bits, so 4294967296 is seen as too large rather than wrapping round to 0.
  if (s.empty() || s.size() > 10) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

// "1440x960": both sides at least 1 pixel.
bool parseSize(const std::string& s, int& w, int& h) {
  // "1440x960" splits at index 4 into "1440" and "960". A second x stays in the right half, where
  // parseUnsigned refuses it.
  size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  uint32_t a = 0, b = 0;
  if (!parseUnsigned(s.substr(0, x), a) || !parseUnsigned(s.substr(x + 1), b)) return false;
  // Checked before the casts, so both sides fit an int; the results are written only once both
  // have passed.
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

// Reads from left to right, so a repeated option's last good value wins. A bad argument is
// reported on stderr and passed over, never ending the program.
Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasInlineValue = false;
    // Cuts at the first '=' only, so "--documents=/a=b" gives "/a=b". The flag tells an empty
    // value, as in "--script=", from none at all, which would take the next argument.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInlineValue = true;
    }
    if (arg == "--headless") {
      o.setHeadless();
      continue;
    }
    if (arg == "--controls-card") {
      o.controlsCard = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      printHelp(stdout);
      std::exit(0);
    }
    const OptionInfo* known = findOption(arg);
    // The table's flags were handled above, so a new flag needs its own branch there or it ends up
    // here as unknown.
    if (known == nullptr || known->value == nullptr) {
      std::fprintf(stderr, "zorbic: unknown option '%s' ignored\n", argv[i]);
      continue;
    }
    if (!hasInlineValue) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zorbic: %s needs a value\n", arg.c_str());
        continue;
      }
      // The next argument is taken whatever it looks like: "--seed -1" uses up the -1, then
      // refuses it as a number.
      value = argv[++i];
    }
    if (arg == "--seed") {
      uint32_t seed = 0;
      if (parseUnsigned(value, seed)) {
        o.seed = seed;
      } else {
        std::fprintf(stderr, "zorbic: --seed wants a whole number from 0 to %u, not '%s'\n", UINT32_MAX, value.c_str());
      }
    } else if (arg == "--size") {
      // Relies on parseSize writing nothing on failure: a bad size keeps the earlier width and
      // height.
      if (!parseSize(value, o.width, o.height)) {
        std::fprintf(stderr, "zorbic: --size wants WIDTHxHEIGHT in pixels, not '%s'\n", value.c_str());
      }
    } else if (arg == "--documents") {
      o.documentsDir = value;
    } else if (arg == "--platform") {
      o.platformName = value;
    } else if (arg == "--platform-version") {
      o.platformVersion = value;
    } else if (arg == "--script") {
      o.script = value;
    } else if (arg == "--assets") {
      o.assetDir = value;
    } else if (arg == "--record") {
      o.record = value;
    }
  }
  return o;
}

}  // namespace eng::platform
