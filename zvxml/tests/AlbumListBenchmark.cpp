// Benchmark: parse-and-walk time of a 500-album reply, the largest document the communications
// module reads. Prints the times; asserts nothing. Run from the repository:
//   scripts/wine-run.sh $PWD/build/x86_64 x86_64 build/x86_64/bin/zvxml_benchmark.exe [rounds]
#include "AlbumListReply.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  // Rounds come from the first argument, default 50; atoi gives 0 for text that is not a number,
  // which max raises to 1, so at least one round runs and median always has an element.
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  // Built once before the loop, so only parsing and walking are timed.
  const std::string reply = zvxml_test::AlbumListReply(500);
  using Clock = std::chrono::steady_clock;
  std::vector<double> parse, walk;
  for (int i = 0; i < rounds; ++i) {
    const auto start = Clock::now();
    zvxml_test::Document document = zvxml_test::Parse(reply);
    const auto parsed = Clock::now();
    const zvxml_test::Node root = zvxml_test::ReadTree(zvxml_test::Root(document));
    const auto walked = Clock::now();
    // Checking the walked tree keeps its result in use, and the program ends with exit code 1 if
    // album_set is not found.
    if (!root.Find("album_set")) return 1;
    parse.push_back(std::chrono::duration<double, std::milli>(parsed - start).count());
    walk.push_back(std::chrono::duration<double, std::milli>(walked - parsed).count());
  }
  // Takes its vector by copy, so sorting leaves parse and walk in round order for the totals
  // below; with 50 rounds it returns sorted element 25, the upper middle.
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  // Sums each round, so the third figure is the median of the sums, not the sum of the two
  // medians.
  std::vector<double> total(parse.size());
  for (size_t i = 0; i < parse.size(); ++i) total[i] = parse[i] + walk[i];
  std::printf("500-album reply, %zu bytes, %d rounds (median ms): parse %.2f, walk %.2f, parse and walk %.2f\n",
              reply.size(), rounds, median(parse), median(walk), median(total));
  return ::testing::Test::HasFailure() ? 1 : 0;
}
