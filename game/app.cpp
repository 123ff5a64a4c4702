/*
 * Parses the command line and runs the engine with zorbicStartup.
 */
#include "core/startup.h"
#include "eng.h"

int main(int argc, char** argv) {
  const auto options = eng::platform::parseOptions(argc, argv);
  return eng::platform::run(options, zorbicStartup);
}
