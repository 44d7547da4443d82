// mirel: the desktop portal. Parses the command line and the settings file, then runs.

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/CommandLine.h"
#include "app/Portal.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Two heaps for the whole process, not eight per core. Pictures are decoded on worker threads
  // and freed on the main thread, and the video and network libraries run threads of their own;
  // with a heap per thread the memory freed in one is never reused by another, and a browsing
  // session grew by about 70 MB over eight minutes. With two it stays flat.
  mallopt(M_ARENA_MAX, 2);
#endif
  mirel::CommandOutcome outcome = mirel::CommandLine::Parse(argc, argv);
  if (outcome.action == mirel::CommandAction::Exit) {
    std::fputs(outcome.message.c_str(), outcome.exitCode == 0 ? stdout : stderr);
    std::fputs("\n", outcome.exitCode == 0 ? stdout : stderr);
    return outcome.exitCode;
  }
  return mirel::Portal::Run(std::move(outcome.settings));
}
