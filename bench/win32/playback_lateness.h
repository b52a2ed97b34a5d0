#pragma once
// The lateness of a playback against its due times, at the sender and at the receiver, matched
// event by event; and xdotool's moves measured the same way.
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "bench/figures.h"
#include "bench/win32/playback_recording.h"
#include "bench/win32/playback_stamps.h"

namespace bench {

struct Result {
  Spread sender, called, receiver, inside_move;
  std::vector<double> sender_late, receiver_late;  // in event order, for the report's plots
  double sender_drift = 0, receiver_drift = 0;
  std::size_t moves = 0, exact = 0;
  std::size_t presses = 0, releases = 0, turns = 0;  // the receiver's button and wheel messages
  std::size_t recorded_presses = 0, recorded_releases = 0, recorded_turns = 0;
  std::size_t buttons_exact = 0;     // presses and releases with their button at the recorded pixel
  std::size_t turns_exact = 0;       // wheel turns with their delta at the recorded pixel
  double duration = 0, nominal = 0;  // first call to the last SendInput's return; last due time
  std::vector<std::pair<double, double>> arrivals;  // due time and lateness at the receiver
  std::vector<int> sender_pass, receiver_pass;      // the pass of each sample in *_late
};

// Lateness at the sender (the moves' SendInput returns, one per event) and at the receiver
// (messages matched in order), against the due times from the first move's call.
// A message arriving more than `within_ms` after its due time is not taken for its event: when
// passes repeat the same pixels, a move lost in one pass must not be matched to the next's.
inline Result measure(const std::vector<Expected>& expected, const std::vector<Stamp>& out,
                      const std::vector<Stamp>& in,
                      double within_ms = std::numeric_limits<double>::infinity()) {
  Result r;
  for (const Expected& e : expected) {
    r.recorded_presses += e.kind == Kind::Press;
    r.recorded_releases += e.kind == Kind::Release;
    r.recorded_turns += e.kind == Kind::Wheel;
  }
  for (const Stamp& s : in) {
    r.presses += s.kind == Kind::Press;
    r.releases += s.kind == Kind::Release;
    r.turns += s.kind == Kind::Wheel;
  }
  if (out.empty()) return r;
  const double start = out.front().entered;
  r.duration = out.back().at - start;
  r.nominal = expected.empty() ? 0 : expected.back().due;
  std::vector<double> late_out, late_called, late_in, inside;
  for (const Stamp& s : out) {
    if (s.kind == Kind::Move) inside.push_back(s.at - s.entered);
  }
  r.inside_move = spread(inside);
  // Each kind matched in order on its own: a press may reach the window before the display's
  // echo of the move that came before it.
  std::size_t o = 0, next[4] = {0, 0, 0, 0};
  int last_x = -1, last_y = -1;
  for (const Expected& e : expected) {
    while (o < out.size() && out[o].kind != e.kind) ++o;  // presses re-sent during drags
    if (o < out.size() && e.kind == Kind::Move) {
      late_out.push_back(out[o].at - start - e.due);
      r.sender_pass.push_back(e.pass);
      late_called.push_back(out[o].entered - start - e.due);
    }
    ++o;
    const bool new_pixel = e.kind != Kind::Move || e.x != last_x || e.y != last_y;
    if (e.kind == Kind::Move) last_x = e.x, last_y = e.y;
    if (!new_pixel) continue;
    if (e.kind == Kind::Move) ++r.moves;
    std::size_t& i = next[static_cast<int>(e.kind)];
    std::size_t j = i;
    while (j < in.size() && !(in[j].kind == e.kind &&
                              (e.kind != Kind::Move || (in[j].x == e.x && in[j].y == e.y)))) {
      ++j;
    }
    if (j == in.size() || in[j].at - start - e.due > within_ms) continue;  // lost, or elsewhere
    const bool exact = in[j].x == e.x && in[j].y == e.y && in[j].which == e.which;
    if (e.kind == Kind::Move) {
      ++r.exact;
    } else if (e.kind == Kind::Wheel) {
      r.turns_exact += exact;
    } else {
      r.buttons_exact += exact;
    }
    late_in.push_back(in[j].at - start - e.due);
    r.receiver_pass.push_back(e.pass);
    r.arrivals.emplace_back(e.due, late_in.back());
    i = j + 1;
  }
  r.sender = spread(late_out);
  r.called = spread(late_called);
  r.receiver = spread(late_in);
  r.sender_late = late_out;
  r.receiver_late = late_in;
  if (!late_out.empty()) r.sender_drift = late_out.back() - late_out.front();
  if (!late_in.empty()) r.receiver_drift = late_in.back() - late_in.front();
  return r;
}

// xdotool's moves: due 10 ms apart, counted from its first move that arrived: the first
// message at a pixel of the path, its due time taken off. The first moves of xdotool's path
// may never arrive (a window merges the moves it has not read yet; and runs here have seen the
// first 0.7 s of the path, or all of a 0.4 s one, not reach the window), and what came before
// them, such as the display's echo of an earlier warp, is not xdotool's.
// Lateness less a straight line fitted through it (least squares): what is left when a sender's
// own steady pace (xdotool's step takes its sleep and then some) is taken out.
inline std::vector<double> off_its_pace(const std::vector<std::pair<double, double>>& arrivals) {
  const auto n = static_cast<double>(arrivals.size());
  if (arrivals.size() < 2) return {};
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [x, y] : arrivals) sx += x, sy += y, sxx += x * x, sxy += x * y;
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double offset = (sy - slope * sx) / n;
  std::vector<double> rest;
  rest.reserve(arrivals.size());
  for (const auto& [x, y] : arrivals) rest.push_back(y - (offset + slope * x));
  return rest;
}

inline Result measure_xdotool(const std::vector<macro::RecordedEvent>& events,
                              std::vector<Stamp> in) {
  std::vector<Expected> expected;
  for (const auto& e : events) {
    if (e.type == macro::EventKind::Move) {
      expected.push_back({Kind::Move, e.x, e.y, (e.time - events.front().time) * 1000.0});
    }
  }
  for (std::size_t i = 0; i < in.size(); ++i) {
    for (std::size_t k = 0; k < expected.size(); ++k) {
      if (in[i].kind != Kind::Move || in[i].x != expected[k].x || in[i].y != expected[k].y) {
        continue;
      }
      const double start = in[i].at - expected[k].due;
      in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(i));
      return measure(expected, {{Kind::Move, 0, 0, start, start}}, in);
    }
  }
  return measure(expected, {}, {});
}

}  // namespace bench
