#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/figures.h"

// The benchmarks' one percentile rule, nearest rank, as the C++ figures take it and as the
// report's awk does (bench/report.sh), held to the same table of ranks.
namespace {

struct Case {
  int n;  // the values 1 to n, so each value is its own rank
  int p50, p99;
};
const Case CASES[] = {
    {1, 1, 1},      {2, 1, 2},       {7, 4, 7},
    {99, 50, 99},   {100, 50, 99},  // not the largest
    {101, 51, 100}, {300, 150, 297}, {1000, 500, 990},
};

std::vector<double> one_to(int n) {
  std::vector<double> values;
  for (int i = 1; i <= n; ++i) values.push_back(i);
  return values;
}

TEST(BenchFigures, NearestRankIsTheValueAtRankCeilQTimesN) {
  for (const Case& c : CASES) {
    const std::vector<double> sorted = one_to(c.n);
    EXPECT_EQ(bench::nearest_rank(sorted, 0.5), c.p50) << c.n;
    EXPECT_EQ(bench::nearest_rank(sorted, 0.99), c.p99) << c.n;
    EXPECT_EQ(bench::nearest_rank(sorted, 0.0), 1) << c.n;
    EXPECT_EQ(bench::nearest_rank(sorted, 1.0), c.n) << c.n;
  }
  EXPECT_EQ(bench::nearest_rank(one_to(100), 0.07), 7) << "0.07 x 100 is 7.000000000000001";
  EXPECT_EQ(bench::nearest_rank({}, 0.5), 0);
}

#ifndef _WIN32
// The report's sample_stats, run by bash on a file of the values in reverse order.
TEST(BenchFigures, TheReportTakesTheSameRanks) {
  for (const Case& c : CASES) {
    const std::string file = ::testing::TempDir() + "bench_figures_" + std::to_string(c.n);
    {
      std::ofstream out(file);
      for (int i = c.n; i >= 1; --i) out << i << "\n";
    }
    const std::string command = "bash -c 'source \"" MOTRELLE_SOURCE_DIR
                                "/bench/report.sh\" && sample_stats \"" +
                                file + "\"'";
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    int n = 0;
    double p50 = 0, p99 = 0, max = 0;
    EXPECT_EQ(std::fscanf(pipe, "%d %lf %lf %lf", &n, &p50, &p99, &max), 4) << c.n;
    EXPECT_EQ(pclose(pipe), 0) << c.n;
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(p50, c.p50) << c.n;
    EXPECT_EQ(p99, c.p99) << c.n;
    EXPECT_EQ(max, c.n);
    std::remove(file.c_str());
  }
}
#endif

}  // namespace
