#pragma once
// What every benchmark shares: a clock in milliseconds, a list of times that several threads
// add to, percentiles and the spread of a series, periods and their jitter, and the raw samples
// for the report's plots.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Milliseconds on the steady clock (the performance counter under Windows).
inline double now_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Times (or any stamps) added from any thread and taken as a whole.
template <class T = double>
class Times {
 public:
  void add(const T& t) {
    std::lock_guard lock(mutex_);
    times_.push_back(t);
  }
  std::vector<T> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(times_, {});
  }
  std::vector<T> copy() const {
    std::lock_guard lock(mutex_);
    return times_;
  }
  void clear() { take(); }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return times_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<T> times_;
};

// The nearest-rank percentile q (0 to 1) of a sorted series of n values: the one at rank
// ceil(q·n) counted from 1, at least the first (so p99 of 100 values is the 99th, not the
// largest). The 1e-9 keeps a product such as 0.07 x 100 = 7.000000000000001 at its rank.
// bench/report.sh takes its ranks by the same rule, and tests/unit/bench_figures_test.cpp holds
// both to it. 0 for none.
inline double nearest_rank(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const double rank = std::ceil(q * static_cast<double>(sorted.size()) - 1e-9);
  const auto index = static_cast<std::size_t>(std::max(rank, 1.0)) - 1;
  return sorted[std::min(sorted.size() - 1, index)];
}

struct Spread {
  std::size_t n = 0;
  double mean = 0, p50 = 0, p99 = 0, p999 = 0, max = 0;
};

inline Spread spread(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  s.n = v.size();
  for (double x : v) s.mean += x / static_cast<double>(v.size());
  s.p50 = nearest_rank(v, 0.50);
  s.p99 = nearest_rank(v, 0.99);
  s.p999 = nearest_rank(v, 0.999);
  s.max = v.back();
  return s;
}

inline double mean(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

// t[i] - t[i-1] for each pair of neighbours.
inline std::vector<double> periods(const std::vector<double>& times) {
  std::vector<double> between;
  if (!times.empty()) between.reserve(times.size() - 1);
  for (std::size_t i = 1; i < times.size(); ++i) between.push_back(times[i] - times[i - 1]);
  return between;
}

// |p - interval| for each period p: how far each one is off, not whether they are off alike.
inline std::vector<double> jitter(const std::vector<double>& periods, double interval) {
  std::vector<double> off;
  off.reserve(periods.size());
  for (double p : periods) off.push_back(p < interval ? interval - p : p - interval);
  return off;
}

// With MOTRELLE_BENCH_SAMPLES set to a folder, writes the series there as NAME.txt, one value a
// line, for ./scripts/bench to plot; otherwise does nothing.
inline void write_samples(const std::string& name, const std::vector<double>& values) {
  const char* folder = std::getenv("MOTRELLE_BENCH_SAMPLES");
  if (!folder || !*folder) return;
  const std::string path = std::string(folder) + "/" + name + ".txt";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    for (double v : values) std::fprintf(f, "%.4f\n", v);
    std::fclose(f);
  }
}

// A series of periods for the report: NAME.txt their jitter against `interval`, and
// NAME_period.txt the periods themselves, whose mean shows a rate slow by a constant.
inline void write_periods(const std::string& name, const std::vector<double>& periods,
                          double interval) {
  write_samples(name, jitter(periods, interval));
  write_samples(name + "_period", periods);
}

}  // namespace bench
