// The command line: headless runs, the seed, folders and the screen size that tests and scripts choose.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace eng::platform {
namespace {

// Turns the argument words into an Options value in one pass from left to right. An unknown
// option, a missing value or a malformed number gets a line on standard error and leaves its field
// as it was, so "--seed 5 --seed x" keeps 5. Only the help options end the process here.
const char* const kUsage =
    "usage: zorbic [--headless] [--script FILE] [--seed N] [--documents DIR] [--size WxH]\n"
    "              [--platform NAME] [--platform-version V] [--assets DIR] [--controls-card]\n";

bool parseUnsigned(const std::string& s, uint32_t& out) {
  // UINT32_MAX, 4294967295, has ten digits, so v stays below 10^10 and cannot wrap in 64 bits
  // before the range check. Leading zeros count towards the ten.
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
  size_t x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  uint32_t a = 0, b = 0;
  // "1440x960" splits at index 4 into "1440" and "960". A second x, as in "1x2x3", stays in the
  // right half and fails there as a non-digit.
  if (!parseUnsigned(s.substr(0, x), a) || !parseUnsigned(s.substr(x + 1), b)) return false;
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

Options parseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasInlineValue = false;
    // Only the first '=' splits, so "--documents=/a=b" keeps "/a=b" whole.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      hasInlineValue = true;
    }
    if (arg == "--headless") {
      o.headless = true;
      continue;
    }
    if (arg == "--controls-card") {
      o.controlsCard = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    const bool takesValue = arg == "--seed" || arg == "--documents" || arg == "--size" || arg == "--platform" ||
                            arg == "--platform-version" || arg == "--script" || arg == "--assets";
    // Decided before a value is fetched, so an unknown option does not swallow the next word:
    // "--foo 7" reports both.
    if (!takesValue) {
      std::fprintf(stderr, "zorbic: unknown option '%s' ignored\n", argv[i]);
      continue;
    }
    // The flag, not an empty value, decides: "--script=" sets an empty string and leaves the next
    // word alone.
    if (!hasInlineValue) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "zorbic: %s needs a value\n", arg.c_str());
        continue;
      }
      value = argv[++i];
    }
    if (arg == "--seed") {
      uint32_t seed = 0;
      if (parseUnsigned(value, seed)) {
        o.seed = seed;
      } else {
        std::fprintf(stderr, "zorbic: --seed wants a whole number from 0 to %u, not '%s'\n", UINT32_MAX,
                     value.c_str());
      }
    } else if (arg == "--size") {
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
    }
  }
  return o;
}

}  // namespace eng::platform
