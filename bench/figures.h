#pragma once
// What every benchmark shares: a clock in milliseconds, a list of times that several threads
// add to, percentiles and the spread of a series, and the raw samples for the report's plots.

#include <algorithm>
#include <chrono>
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

// The value at quantile q (0 to 1) of a sorted series, nearest rank; 0 for none.
inline double percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto rank = static_cast<std::size_t>(q * static_cast<double>(sorted.size()));
  return sorted[std::min(sorted.size() - 1, rank)];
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
  s.p50 = percentile(v, 0.50);
  s.p99 = percentile(v, 0.99);
  s.p999 = percentile(v, 0.999);
  s.max = v.back();
  return s;
}

// |t[i] - t[i-1] - period| for each pair of neighbours.
inline std::vector<double> period_errors(const std::vector<double>& times, double period) {
  std::vector<double> errors;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const double e = times[i] - times[i - 1] - period;
    errors.push_back(e < 0 ? -e : e);
  }
  return errors;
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

}  // namespace bench
