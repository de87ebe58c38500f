// What the photo benchmarks share: the JPEG files of a folder, and timed passes over them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// A benchmark program's whole run, from its command line (FOLDER [PASSES], default 3): takes the folder's .jpg
// and .jpeg files, runs work on each once untimed (so the files are in the system's cache), then times the
// passes and prints each and the best in photos per second. work returns false for a file it could not
// handle; such files are reported. Returns the program's exit code.
int Run(const char* program, const char* what, const std::function<bool(const std::string&)>& work);

}  // namespace bench
