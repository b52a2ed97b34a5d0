#pragma once
// The figures of the click cadence benchmark, printed, and their samples written for the
// report: each series of periods with its mean period beside its jitter (|period - 100 ms|),
// which alone would hide a rate slow by a constant.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/win32/cadence_steps.h"

namespace bench::cadence {

constexpr double INTERVAL_MS = 100.0;

inline void print(const char* who, const Spread& f) {
  std::printf("  %-22s n %4zu  mean %7.3f  p50 %7.3f  p99 %7.3f  max %7.3f ms\n", who, f.n, f.mean,
              f.p50, f.p99, f.max);
}

// A series of periods: their mean, and how far each one is off the interval.
inline void print_periods(const std::string& who, const std::vector<double>& periods) {
  const Spread f = spread(jitter(periods, INTERVAL_MS));
  std::printf("  %-22s n %4zu  mean period %8.3f  jitter p50 %7.3f  p99 %7.3f  max %7.3f ms\n",
              who.c_str(), f.n, mean(periods), f.p50, f.p99, f.max);
}

// The jitter of two series of periods, ours over theirs.
inline void print_ratio(const std::vector<double>& ours_periods,
                        const std::vector<double>& their_periods) {
  const Spread ours = spread(jitter(ours_periods, INTERVAL_MS));
  const Spread theirs = spread(jitter(their_periods, INTERVAL_MS));
  auto r = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("  %-22s jitter     mean %7.2f  p50 %7.2f  p99 %7.2f  max %7.2f\n", "ratio",
              r(ours.mean, theirs.mean), r(ours.p50, theirs.p50), r(ours.p99, theirs.p99),
              r(ours.max, theirs.max));
}

inline void print_run(const Run& r, int clicks) {
  std::printf("click cadence at 0.1 s, %d clicks in runs of at most %d, %s:\n", clicks,
              CLICKS_PER_RUN, r.title);
  print_periods("ours, SendInput", r.sent);
  print_periods("ours, receiver", r.received);
  std::printf(" where our time goes (ms):\n");
  print("wait ended past due", spread(r.overrun));
  print("wait end to SendInput", spread(r.wait_to_click));
  print("inside SendInput", spread(r.send_call));
  if (r.worker_cycles > 0) {
    const auto cycles = static_cast<double>(r.worker_cycles);
    std::printf("  click worker's cost: CPU %.4f ms a click (%.2f %%)\n", r.worker_cpu_ms / cycles,
                r.worker_cpu_ms / cycles);
  }
  const std::string name = r.name;
  write_periods("click_sender_" + name, r.sent, INTERVAL_MS);
  write_periods("click_receiver_" + name, r.received, INTERVAL_MS);
  write_samples("click_overrun_" + name, r.overrun);
}

inline void print_peer(const Peer& peer, const Run (&runs)[2], int clicks) {
  std::printf("the same receiver driven by %s, %d clicks:\n", peer.what, clicks);
  print_periods(std::string(peer.name) + ", receiver", peer.received);
  write_periods(std::string("click_receiver_") + peer.name, peer.received, INTERVAL_MS);
  for (const Run& r : runs) {
    std::printf(" ours (\"%s\") / %s:\n", r.mode, peer.name);
    print_ratio(r.received, peer.received);
  }
}

inline void print_beside(const Run& ours, const std::vector<double>& floor, int clicks) {
  print_run(ours, clicks);
  std::printf("the floor's %s-button clicks, at the same time:\n", ours.right ? "left" : "right");
  print_periods("floor, receiver", floor);
  write_periods(std::string("click_receiver_floor_") + ours.name, floor, INTERVAL_MS);
  std::printf(" ours / floor, side by side:\n");
  print_ratio(ours.received, floor);
}

inline void print_floor_pair(const std::vector<double> (&pair)[2], int clicks) {
  std::printf("two floors at the same time, left and right, %d clicks each:\n", clicks);
  print_periods("floor (left), receiver", pair[0]);
  print_periods("floor (right), receiver", pair[1]);
  write_periods("click_receiver_floor_pair_left", pair[0], INTERVAL_MS);
  write_periods("click_receiver_floor_pair_right", pair[1], INTERVAL_MS);
  std::printf(" floor (left) / floor (right), side by side:\n");
  print_ratio(pair[0], pair[1]);
}

inline void print_stop_latencies(std::vector<double> latencies) {
  if (latencies.empty()) return;
  std::sort(latencies.begin(), latencies.end());
  std::printf("stop latency during a one-hour wait, %zu stops: mean %.3f  max %.3f ms\n",
              latencies.size(), mean(latencies), latencies.back());
}

}  // namespace bench::cadence
