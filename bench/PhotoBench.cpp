// File listing, timing and reporting for the photo benchmarks.
#include "PhotoBench.h"

#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

// The counter frequency is read once, on the first call. Only the difference between two results
// is meaningful.
double Seconds() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency;
}

// After parsing, folder ends in a path separator.
struct Options {
  std::string folder;  // UTF-8
  int passes = 3;
};

// args[0] is the program, so FOLDER is args[1] and PASSES is args[2]. A PASSES that is not a
// number makes _wtoi return 0, and like any value below 1 it becomes 1. With no folder, the usage
// is printed and false returned.
bool ParseCommandLine(const char* program, Options& options) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (args && count >= 2) options.folder = kit::Narrow(args[1]);
  if (args && count >= 3) options.passes = std::max(1, _wtoi(args[2]));
  LocalFree(args);
  if (options.folder.empty()) {
    std::printf("usage: %s FOLDER [PASSES]\n", program);
    return false;
  }
  // The separator lets ListJpegs form folder + "*" and folder + name directly.
  if (options.folder.back() != '\\' && options.folder.back() != '/') options.folder += '\\';
  return true;
}

// The extension test ignores case, so "A.JPG" and "b.Jpeg" count, while a name without a dot has
// an empty extension and is skipped. Sorting makes the processing order the same on every run.
std::vector<std::string> ListJpegs(const std::string& folder) {
  std::vector<std::string> files;
  WIN32_FIND_DATAW found;
  kit::UniqueFind find(FindFirstFileW(kit::Widen(folder + "*").c_str(), &found));
  if (!find) return files;
  do {
    const std::string name = kit::Narrow(found.cFileName);
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (ext == ".jpg" || ext == ".jpeg"))
      files.push_back(folder + name);
  } while (FindNextFileW(find.get(), &found));
  std::sort(files.begin(), files.end());
  return files;
}

// The first loop is the untimed warm-up and the only place failures are counted; the timed passes
// ignore work's result. best is the highest rate of any pass, for example 120 photos in 0.4 s
// giving 300 photos/s, 3.33 ms a photo.
void RunPasses(const char* what, const std::vector<std::string>& files, int passes,
                 const std::function<bool(const std::string&)>& work) {
  // Pointer size tells a 64-bit build from a 32-bit one.
  std::printf("%s (%s build), %zu photos\n", what, sizeof(void*) == 8 ? "x86_64" : "i686", files.size());
  int failed = 0;
  for (const std::string& f : files)
    if (!work(f)) {
      std::printf("  could not handle %s\n", f.c_str());
      ++failed;
    }
  double best = 0;
  for (int pass = 1; pass <= passes; ++pass) {
    const double start = Seconds();
    for (const std::string& f : files) work(f);
    const double elapsed = Seconds() - start;
    const double rate = static_cast<double>(files.size()) / elapsed;
    best = std::max(best, rate);
    std::printf("  pass %d: %.3f s, %.1f photos/s\n", pass, elapsed, rate);
  }
  std::printf("  best: %.1f photos/s (%.2f ms a photo)%s\n", best, best > 0 ? 1000.0 / best : 0.0,
              failed ? ", some files failed" : "");
  std::fflush(stdout);
}

}  // namespace

// Returns 2 for a missing folder argument, 1 for a folder without JPEG files, and otherwise 0,
// even when some files failed.
int Run(const char* program, const char* what, const std::function<bool(const std::string&)>& work) {
  Options options;
  if (!ParseCommandLine(program, options)) return 2;
  const std::vector<std::string> files = ListJpegs(options.folder);
  if (files.empty()) {
    std::printf("no JPEG files in %s\n", options.folder.c_str());
    return 1;
  }
  RunPasses(what, files, options.passes, work);
  return 0;
}

}  // namespace bench
