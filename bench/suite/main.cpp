// The benchmark suite: each figure of the game measured against a floor taken in the same run on the same
// machine (a bare SDL2 program of ours, or real time), printed as a table with its goal; exits 1 when a goal is
// missed. The in-process measurements run in child processes of this binary, one per section, so each starts from
// a fresh process; the whole-process timings run the game itself.
//
//   zorbic_bench [--only ROWS] [--runs N] [--process-runs N] [--startup-pairs N] [--draw-pairs N] [--cpu LIST]
//     ROWS: a comma-separated list of logic, memory, process, startup, draw (default: all)
//     --cpu LIST: the processors every measured process is held to, as taskset takes them (e.g. 3, 2,3 or 2-5)

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "replay.h"
#include "sections.h"

namespace {

using bench::median;
using bench::nowUs;
using nlohmann::json;

// ---------------- child processes ----------------

std::optional<cpu_set_t> gCpus;

struct Child {
  int status = -1;
  double wallUs = 0;
  double cpuUs = 0;  // user and system time of the process and its threads
  std::string out;   // what it printed, when asked for
};

// Runs a program to its end with these extra environment variables; its output is kept or thrown away.
Child runChild(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
               bool keepOutput = false) {
  int pipeFds[2] = {-1, -1};
  if (keepOutput && pipe(pipeFds) != 0) return {};
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const double start = nowUs();
  const pid_t pid = fork();
  if (pid == 0) {
    if (gCpus) sched_setaffinity(0, sizeof(*gCpus), &*gCpus);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(keepOutput ? pipeFds[1] : devnull, 1);
    if (!keepOutput) dup2(devnull, 2);
    if (keepOutput) close(pipeFds[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Child c;
  if (keepOutput) {
    close(pipeFds[1]);
    char buf[65536];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) c.out.append(buf, static_cast<size_t>(n));
    close(pipeFds[0]);
  }
  rusage usage{};
  wait4(pid, &c.status, 0, &usage);
  c.wallUs = nowUs() - start;
  c.cpuUs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  return c;
}

bool succeeded(const Child& c) { return WIFEXITED(c.status) && WEXITSTATUS(c.status) == 0; }

std::string selfPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

json section(const std::string& name, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {selfPath(), "--section", name};
  args.insert(args.end(), extra.begin(), extra.end());
  const Child c = runChild(args, {"SDL_AUDIODRIVER=dummy"}, true);
  if (!succeeded(c)) return {{"error", "the " + name + " section failed (status " + std::to_string(c.status) + ")"}};
  try {
    return json::parse(c.out);
  } catch (const std::exception& e) {
    return {{"error", std::string("the ") + name + " section printed no figures: " + e.what()}};
  }
}

// A virtual X display of our own for the windowed start-up; it listens on no network port.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const int devnull = open("/dev/null", O_RDWR);
      dup2(devnull, 0);
      dup2(devnull, 1);
      dup2(devnull, 2);
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1920x1080x24",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char ch;
    while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// ---------------- the table ----------------

struct Row {
  std::string what, figure, floor, ratio, goal;
  bool met = false;
  bool info = false;  // a figure shown to explain the others, with no goal of its own
};
std::vector<Row> gRows;

std::string fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// "1 run", "9 runs".
std::string counted(int n, const char* thing) { return std::to_string(n) + " " + thing + (n == 1 ? "" : "s"); }

void row(std::string what, std::string figure, std::string floor, std::string ratio, std::string goal, bool met) {
  gRows.push_back({std::move(what), std::move(figure), std::move(floor), std::move(ratio), std::move(goal), met});
}
void info(std::string what, std::string figure) {
  gRows.push_back({std::move(what), std::move(figure), "", "", "", true, true});
}
void missing(const std::string& what, const std::string& why) { row(what, "not measured: " + why, "", "", "", false); }

// The width of a text on a terminal: its characters, not its bytes (µ, ≤ and × take two).
size_t shownWidth(const std::string& s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
std::string padded(const std::string& s, size_t width) {
  return s + std::string(width > shownWidth(s) ? width - shownWidth(s) : 0, ' ');
}

void printTable() {
  size_t w[5] = {4, 6, 5, 5, 4};
  for (const Row& r : gRows) {
    w[0] = std::max(w[0], shownWidth(r.what));
    w[1] = std::max(w[1], shownWidth(r.figure));
    w[2] = std::max(w[2], shownWidth(r.floor));
    w[3] = std::max(w[3], shownWidth(r.ratio));
    w[4] = std::max(w[4], shownWidth(r.goal));
  }
  auto line = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                  const std::string& e, const std::string& f) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", padded(a, w[0]).c_str(), padded(b, w[1]).c_str(),
                padded(c, w[2]).c_str(), padded(d, w[3]).c_str(), padded(e, w[4]).c_str(), f.c_str());
  };
  line("row", "figure", "floor", "ratio", "goal", "met?");
  line(std::string(w[0], '-'), std::string(w[1], '-'), std::string(w[2], '-'), std::string(w[3], '-'),
       std::string(w[4], '-'), "----");
  for (const Row& r : gRows) line(r.what, r.figure, r.floor, r.ratio, r.goal, r.info ? "" : r.met ? "yes" : "NO");
}

// ---------------- the rows ----------------

struct Settings {
  std::set<std::string> only;
  int runs = 9, processRuns = 11, startupPairs = 11, drawPairs = 15;
  bool wants(const char* name) const { return only.empty() || only.count(name) != 0; }
};

const char* kScript = ZORBIC_BENCH_SCRIPT;

double worst(const json& scenes, const char* field, std::string& where) {
  double w = -1;
  for (const auto& [name, s] : scenes.items()) {
    if (!s.contains(field)) continue;
    const double v = s[field].get<double>();
    if (v > w) {
      w = v;
      where = name;
    }
  }
  return w;
}

// Logic per step, building, allocations: medians over the runs of each scene's figure.
void logicRows(const Settings& st, json& perScene) {
  // Each run in a process of its own, as a player's run starts: nothing warmed by an earlier run.
  json r = {{"scenes", json::object()}, {"snowfallAllocations", 0}};
  for (int run = 0; run < st.runs; ++run) {
    const json one = section("logic", {"--runs", "1"});
    if (one.contains("error")) {
      for (const char* w : {"logic per 60 Hz step", "building a scene", "heap allocations per step"})
        missing(w, one["error"].get<std::string>());
      return;
    }
    for (const auto& [name, s] : one["scenes"].items()) {
      json& merged = r["scenes"][name];
      for (const char* f : {"median", "max", "build", "handOver", "touches", "restAllocations"})
        for (const auto& v : s[f]) merged[f].push_back(v);
      merged["restSteps"] = s["restSteps"];
    }
    r["snowfallAllocations"] = std::max(r["snowfallAllocations"].get<long>(), one["snowfallAllocations"].get<long>());
    r["snowfallSteps"] = one["snowfallSteps"];
  }
  const int runs = st.runs;
  for (const auto& [name, s] : r["scenes"].items()) {
    json& p = perScene[name];
    auto med = [&](const char* f) {
      std::vector<double> v = s[f].get<std::vector<double>>();
      return median(v);
    };
    if (med("median") > 0) {
      p["stepMedianUs"] = med("median");
      p["stepMaxUs"] = med("max");
    }
    if (med("build") > 0) p["buildUs"] = med("build");
    if (med("handOver") > 0) p["handOverUs"] = med("handOver");
    if (med("touches") > 0) p["touchesUs"] = med("touches");
    const long restSteps = s["restSteps"];
    if (restSteps > 0) p["restAllocationsPerStep"] = med("restAllocations") / static_cast<double>(restSteps);
  }
  const std::string runsText = " (" + counted(runs, "run") + ")";
  std::string at, atMax, atBuild, atAlloc;
  const double m = worst(perScene, "stepMedianUs", at), mx = worst(perScene, "stepMaxUs", atMax);
  row("logic per 60 Hz step, median, worst scene" + runsText, fmt("%.1f µs", m) + " (" + at + ")", "", "", "≤ 10 µs",
      m <= 10);
  row("logic per 60 Hz step, max (CPU time), worst scene" + runsText, fmt("%.0f µs", mx) + " (" + atMax + ")", "", "",
      "≤ 100 µs", mx <= 100);
  const double b = worst(perScene, "buildUs", atBuild);
  row("building a scene (CPU time), worst" + runsText, fmt("%.2f ms", b / 1000) + " (" + atBuild + ")", "", "",
      "≤ 1 ms", b <= 1000);
  const long snow = r["snowfallAllocations"];
  row("heap allocations, snowfall alone after its first second",
      std::to_string(snow) + " in " + std::to_string(r["snowfallSteps"].get<int>()) + " steps", "", "", "0", snow == 0);
  const double a = worst(perScene, "restAllocationsPerStep", atAlloc);
  row("heap allocations per step at rest, worst scene", fmt("%.3f", a) + " (" + atAlloc + ")", "", "", "≤ 0.1",
      a <= 0.1);
}

// The bare floor's resident memory in KB, median of three: the renderer alone showing one cleared frame when
// `frame` is empty, else holding and drawing that recorded frame of the game. 0 when it failed.
double floorKb(const std::string& frame) {
  bench::TempDir dir("zorbic-bench-floor");
  const std::string path = dir.path() + "/frame.txt";
  std::vector<std::string> args{ZORBIC_BENCH_FLOOR, "rss"};
  if (!frame.empty()) {
    std::ofstream(path) << frame;
    args.push_back(path);
  }
  std::vector<double> floors;
  for (int i = 0; i < 3; ++i) {
    const Child c = runChild(args, {"SDL_AUDIODRIVER=dummy"}, true);
    if (succeeded(c)) floors.push_back(std::atof(c.out.c_str()));
  }
  return floors.empty() ? 0 : median(floors);
}

// The textures a recorded frame draws: how many, and their pixels at four bytes each, in MB.
std::string frameTextures(const std::string& frame) {
  std::istringstream in(frame);
  long count = 0;
  double bytes = 0;
  for (std::string kind; in >> kind;) {
    if (kind == "texture") {
      int id = 0, w = 0, h = 0;
      in >> id >> w >> h;
      ++count;
      bytes += 4.0 * w * h;
    }
    in.ignore(1 << 20, '\n');
  }
  return counted(count, "texture") + fmt(", %.0f MB", bytes / (1 << 20));
}

// The game's memory against bare SDL2 showing the same picture: the floor holds and draws the textures that the
// game's frame on screen draws at the moment its memory is read (the menu's, at the end of a run), with the same
// sizes, formats, blend and scale modes and the same quads. A bare renderer that only clears the window never
// makes the driver keep texture storage or compile its drawing of textured, blended quads; that figure is shown
// too, as information. Pictures the game keeps loaded but does not show count against the game.
void memoryRows() {
  const json r = section("memory", {"--runs", "10"});
  if (r.contains("error")) {
    missing("memory over 10 runs", r["error"].get<std::string>());
    return;
  }
  const std::vector<std::string> frames = r["lastFrame"].get<std::vector<std::string>>();
  const double bareMb = floorKb("") / 1024, firstFloorMb = floorKb(frames.front()) / 1024,
               lastFloorMb = floorKb(frames.back()) / 1024;
  if (bareMb <= 0 || firstFloorMb <= 0 || lastFloorMb <= 0) {
    missing("memory over 10 runs", "the floor failed");
    return;
  }
  const std::vector<double> rss = r["rssKb"].get<std::vector<double>>();
  const std::string every =
      " (a frame every " + std::to_string(r["drawEvery"].get<int>()) + " steps and at each scene's first)";
  const double first = rss.front() / 1024, last = rss.back() / 1024;
  const auto floorText = [](double mb, const std::string& frame) {
    return fmt("%.0f MB", mb) + " bare SDL2 showing the same (" + frameTextures(frame) + ")";
  };
  row("memory after run 1 of 10, every scene drawn" + every, fmt("%.0f MB", first),
      floorText(firstFloorMb, frames.front()), fmt("%.2f ×", first / firstFloorMb), "≤ 1.35 ×",
      first / firstFloorMb <= 1.35);
  row("memory after run 10 of 10", fmt("%.0f MB", last), floorText(lastFloorMb, frames.back()),
      fmt("%.2f ×", last / lastFloorMb), "≤ 1.35 ×", last / lastFloorMb <= 1.35);
  const double drift = (rss.back() - rss[1]) / 1024;
  row("memory drift from run 2 to run 10", fmt("%+.1f MB", drift), "", "", "≤ 2 MB", drift <= 2);
  info("  a bare renderer alone, one cleared frame (run 1 / run 10 against it)",
       fmt("%.0f MB (", bareMb) + fmt("%.2f × / ", first / bareMb) + fmt("%.2f ×)", last / bareMb));
  const std::vector<long> alive = r["textures"].get<std::vector<long>>(), made = r["texturesMade"];
  const std::vector<double> aliveKb = r["textureKb"].get<std::vector<double>>();
  info("  textures alive at the end of run 1 / run 10",
       std::to_string(alive.front()) + fmt(" (%.0f MB) / ", aliveKb.front() / 1024) + std::to_string(alive.back()) +
           fmt(" (%.0f MB)", aliveKb.back() / 1024));
  info("  textures made during run 1", std::to_string(made.front()));
}

std::vector<std::string> headlessArgs(const bench::Script& s, const std::string& docs) {
  return {ZORBIC_BENCH_GAME,
          "--headless",
          "--script",
          kScript,
          "--seed",
          std::to_string(s.seed),
          "--size",
          std::to_string(s.width) + "x" + std::to_string(s.height),
          "--platform",
          s.platform,
          "--platform-version",
          s.platformVersion,
          "--documents",
          docs};
}

void processRow(const Settings& st, const bench::Script& s) {
  const double gameSeconds = static_cast<double>(s.totalSteps) / 60;
  {
    bench::TempDir docs("zorbic-bench-docs");
    const Child check = runChild(headlessArgs(s, docs.path()), {"SDL_AUDIODRIVER=dummy"}, true);
    const std::string last = check.out.substr(check.out.rfind('\n', check.out.size() - 2) + 1);
    bool finished = false;
    try {
      const json d = json::parse(last);
      finished = d["scene"] == "menu" && d["save"]["BestTime40"].is_number();
    } catch (...) {
    }
    if (!succeeded(check) || !finished) {
      missing("a whole scripted Normal run as a process", "the script no longer plays the run to its end");
      return;
    }
  }
  std::vector<double> walls, cpus;
  for (int i = 0; i < st.processRuns; ++i) {
    bench::TempDir docs("zorbic-bench-docs");
    const Child c = runChild(headlessArgs(s, docs.path()), {"SDL_AUDIODRIVER=dummy"});
    if (!succeeded(c)) {
      missing("a whole scripted Normal run as a process", "the game failed");
      return;
    }
    walls.push_back(c.wallUs);
    cpus.push_back(c.cpuUs);
  }
  const double wall = median(walls) / 1e6, speed = gameSeconds / wall;
  row("a whole scripted Normal run, headless, as a process (" + counted(st.processRuns, "run") + ")",
      fmt("%.0f ms", wall * 1000) + fmt(" for %.0f game s", gameSeconds), "real time", fmt("%.0f ×", speed), "≥ 2000 ×",
      speed >= 2000);
  info("  the same in CPU time of the process",
       fmt("%.0f ms", median(cpus) / 1000) + fmt(" (%.0f × real time)", gameSeconds / (median(cpus) / 1e6)));
}

void startupRow(const Settings& st) {
  const char* what = "start-up to the first presented frame, windowed (Xvfb)";
  VirtualDisplay x;
  if (x.name().empty()) {
    missing(what, "no Xvfb (make bench installs it)");
    return;
  }
  const std::vector<std::string> env = {"DISPLAY=" + x.name(), "SDL_AUDIODRIVER=dummy",
                                        std::string("LD_PRELOAD=") + ZORBIC_BENCH_SHIM};
  std::vector<double> game, bare, ratio;
  // A returning player's start-up: the first pair makes the save (and warms the disk cache) and is not counted.
  bench::TempDir docs("zorbic-bench-docs");
  for (int i = 0; i <= st.startupPairs; ++i) {
    const Child a = runChild({ZORBIC_BENCH_GAME, "--documents", docs.path()}, env);
    const Child b = runChild({ZORBIC_BENCH_FLOOR, "window"}, env);
    if (!succeeded(a) || !succeeded(b)) {
      missing(what, succeeded(a) ? "the floor failed" : "the game failed");
      return;
    }
    if (i == 0) continue;
    game.push_back(a.wallUs);
    bare.push_back(b.wallUs);
    ratio.push_back(a.wallUs / b.wallUs);
  }
  const double r = median(ratio);
  row(std::string(what) + " (" + counted(st.startupPairs, "pair") + ")", fmt("%.0f ms", median(game) / 1000),
      fmt("%.0f ms", median(bare) / 1000) + " bare SDL2", fmt("%.2f ×", r), "≤ 1.25 ×", r <= 1.25);
}

void drawRow(const Settings& st, json& perScene) {
  const json r = section("draw", {"--pairs", std::to_string(st.drawPairs)});
  if (r.contains("error")) {
    missing("drawing a frame", r["error"].get<std::string>());
    return;
  }
  for (const auto& [name, s] : r["scenes"].items()) {
    perScene[name]["frameUs"] = s["engineUs"];
    perScene[name]["floorUs"] = s["floorUs"];
    perScene[name]["frameRatio"] = s["ratio"];
    perScene[name]["quads"] = s["quads"];
  }
  std::string at;
  const double w = worst(perScene, "frameRatio", at);
  const json& s = r["scenes"][at];
  row("drawing a frame, worst scene (" + counted(st.drawPairs, "pair") + " a scene, twice if it lasts 1 s)",
      fmt("%.0f µs", s["engineUs"].get<double>()) + " (" + at + ")",
      fmt("%.0f µs", s["floorUs"].get<double>()) + " for " + std::to_string(s["quads"].get<int>()) + " quads",
      fmt("%.2f ×", w), "≤ 1.15 ×", w <= 1.15);
}

void printScenes(const json& perScene) {
  std::printf("%-14s %8s %8s %8s %9s %8s %11s %8s %8s %6s %6s\n", "scene", "step med", "step max", "touches", "build",
              "hand-over", "allocs/step", "frame", "floor", "ratio", "quads");
  auto us = [](const json& s, const char* f, const char* format) {
    return s.contains(f) ? fmt(format, s[f].get<double>()) : std::string("-");
  };
  for (const auto& [name, s] : perScene.items())
    std::printf("%-14s %8s %8s %8s %9s %8s %11s %8s %8s %6s %6s\n", name.c_str(), us(s, "stepMedianUs", "%.1f").c_str(),
                us(s, "stepMaxUs", "%.0f").c_str(), us(s, "touchesUs", "%.0f").c_str(),
                us(s, "buildUs", "%.0f").c_str(), us(s, "handOverUs", "%.0f").c_str(),
                us(s, "restAllocationsPerStep", "%.3f").c_str(), us(s, "frameUs", "%.0f").c_str(),
                us(s, "floorUs", "%.0f").c_str(), us(s, "frameRatio", "%.2f").c_str(), us(s, "quads", "%.0f").c_str());
  std::printf(
      "(times in µs, medians over the runs of each run's figure: a step's median (wall clock) and max; the\n"
      " longest handling of touches between two steps; the step that built the scene, with the touch that asked\n"
      " for it; the longest step of the hand-over until the old scene is gone (these four in CPU time of the\n"
      " game's thread); allocations per step from the scene's first second on; a frame drawn by the engine and\n"
      " by bare SDL2 (wall clock, median of the pairs), the floor's textured quads)\n\n");
}

// How busy the machine is: the timings are only as quiet as it is.
std::string machineLoad() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return "load average " + one + " on " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " processors";
}

// A list of processors as taskset takes it: numbers and ranges separated by commas ("3", "2,3", "0-1,4"). None for
// anything else, so that a range is never read as its first number alone.
std::optional<cpu_set_t> cpuList(const std::string& text) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::stringstream list(text);
  bool any = false;
  for (std::string entry; std::getline(list, entry, ',');) {
    const size_t dash = entry.find('-');
    const std::string first = entry.substr(0, dash), last = dash == std::string::npos ? first : entry.substr(dash + 1);
    const auto number = [](const std::string& w) {
      return !w.empty() && w.size() < 5 && w.find_first_not_of("0123456789") == std::string::npos ? std::stoi(w) : -1;
    };
    const int from = number(first), to = number(last);
    if (from < 0 || to < from || to >= CPU_SETSIZE) return std::nullopt;
    for (int cpu = from; cpu <= to; ++cpu) CPU_SET(cpu, &set);
    any = true;
  }
  if (!any) return std::nullopt;
  return set;
}

int childSection(const std::string& name, int count) {
  const bench::Script script = bench::loadScript(kScript);
  json out;
  if (name == "logic") out = bench::logicSection(script, count);
  if (name == "memory") out = bench::memorySection(script, count, 10);
  if (name == "draw") out = bench::drawSection(script, count);
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings st;
  std::string sectionName;
  int count = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--section" && hasValue) {
      sectionName = argv[++i];
    } else if ((a == "--runs" || a == "--pairs") && hasValue) {
      count = st.runs = std::atoi(argv[++i]);
    } else if (a == "--process-runs" && hasValue) {
      st.processRuns = std::atoi(argv[++i]);
    } else if (a == "--startup-pairs" && hasValue) {
      st.startupPairs = std::atoi(argv[++i]);
    } else if (a == "--draw-pairs" && hasValue) {
      st.drawPairs = std::atoi(argv[++i]);
    } else if (a == "--only" && hasValue) {
      std::stringstream list(argv[++i]);
      for (std::string w; std::getline(list, w, ',');) st.only.insert(w);
    } else if (a == "--cpu" && hasValue) {
      gCpus = cpuList(argv[++i]);
      if (!gCpus) {
        std::fprintf(stderr,
                     "zorbic_bench: --cpu takes processors and ranges as taskset does (3, 2,3 or 2-5), not %s\n",
                     argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "zorbic_bench: unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  if (!sectionName.empty()) return childSection(sectionName, count);

  const bench::Script script = bench::loadScript(kScript);
  const std::string loadBefore = machineLoad();
  json perScene = json::object();
  if (st.wants("logic")) logicRows(st, perScene);
  if (st.wants("memory")) memoryRows();
  if (st.wants("process")) processRow(st, script);
  if (st.wants("startup")) startupRow(st);
  if (st.wants("draw")) drawRow(st, perScene);
  if (!perScene.empty()) printScenes(perScene);
  printTable();
  std::printf("\nthe machine: %s at the start, %s at the end\n", loadBefore.c_str(), machineLoad().c_str());
  const bool allMet = std::all_of(gRows.begin(), gRows.end(), [](const Row& r) { return r.met; });
  std::printf("\n%s\n", allMet ? "every goal met" : "some goals missed");
  return allMet ? 0 : 1;
}
