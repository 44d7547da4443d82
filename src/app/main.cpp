// mirel: the desktop portal. Parses the command line and the settings file, then runs.

#include <cstdio>

#include "app/CommandLine.h"
#include "app/Portal.h"

int main(int argc, char** argv) {
  mirel::CommandOutcome outcome = mirel::CommandLine::Parse(argc, argv);
  if (outcome.action == mirel::CommandAction::Exit) {
    std::fputs(outcome.message.c_str(), outcome.exitCode == 0 ? stdout : stderr);
    std::fputs("\n", outcome.exitCode == 0 ? stdout : stderr);
    return outcome.exitCode;
  }
  return mirel::Portal::Run(std::move(outcome.settings));
}
