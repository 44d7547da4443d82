#pragma once
// Where mirel-server finds what it ships with, relative to its own program file: the folder
// share/mirel beside its bin/ (installed: <prefix>/bin/mirel-server and <prefix>/share/mirel;
// in a build tree: <build>/server/mirel-server and <build>/share/mirel). It holds demo/ (the demo
// catalogue) and tools/demo/ (the demo media generator). No source path is compiled in.

#include <filesystem>

namespace mirel {

// The share/mirel folder of the running program (searched in the program's folder and up to
// four folders above it), or an empty path when none is found.
std::filesystem::path ShareDir();
// <share>/demo, or "demo" relative to the working folder when no share folder is found.
std::filesystem::path DefaultDemoDir();

}  // namespace mirel
