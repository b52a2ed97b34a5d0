// Memory of a one-hour recording at 100 moves per second, with a press and a release every
// second (each of the five buttons in turn) and two wheel turns, fed through the recorder's own
// entry points (on_move, on_click, on_wheel) on the fake clock.
//
//   bench_recording_memory [SECONDS]   (default 3600)
//
// Counts every byte the program has on the heap while the recording grows, and prints the bytes
// per recorded event, the recording's total, and the time each entry point takes.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "app/auto_clicker_gui.h"
#include "platform/headless/headless_platform.h"

namespace {

std::atomic<long long> live_bytes{0};
std::atomic<long long> peak_bytes{0};  // the most ever live at once
constexpr std::size_t HEADER = alignof(std::max_align_t);
constexpr long EVENTS_PER_SECOND = 104;  // handled, recorded all

void* counted_new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + HEADER));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  const long long live = live_bytes += static_cast<long long>(size);
  for (long long peak = peak_bytes.load();
       live > peak && !peak_bytes.compare_exchange_weak(peak, live);) {
  }
  return block + HEADER;
}

void counted_delete(void* p) noexcept {
  if (!p) return;
  auto* block = static_cast<unsigned char*>(p) - HEADER;
  live_bytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted_new(size); }
void* operator new[](std::size_t size) { return counted_new(size); }
void operator delete(void* p) noexcept { counted_delete(p); }
void operator delete[](void* p) noexcept { counted_delete(p); }
void operator delete(void* p, std::size_t) noexcept { counted_delete(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_delete(p); }

int main(int argc, char** argv) {
  const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 3600;
  headless::HeadlessPlatform hp;
  AutoClickerGUI app(hp.platform);
  app.start_recording();
  const long long before = live_bytes.load();
  peak_bytes = before;
  const auto started = std::chrono::steady_clock::now();
  for (long s = 0; s < seconds; ++s) {
    for (int i = 0; i < 100; ++i) {
      hp.clock.advance(0.01);
      app.on_move(i * 7 % 1280, i * 3 % 800);
      const platform::MouseButton button = platform::MOUSE_BUTTONS[s % 5];
      if (i == 40 || i == 60) app.on_click(100, 100, button, i == 40);
      if (i == 20 || i == 80) app.on_wheel(200, 200, platform::WheelAxis::Vertical, -120);
    }
  }
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const long long used = live_bytes.load() - before;
  const std::size_t events = app.events.size();
  app.stop_recording();
  std::printf("recording of %ld s: %zu events, sizeof(RecordedEvent) %zu bytes\n", seconds, events,
              sizeof(macro::RecordedEvent));
  std::printf("heap: %.2f MB held (%.2f bytes per event), %.2f MB at most\n",
              static_cast<double>(used) / 1e6,
              events ? static_cast<double>(used) / static_cast<double>(events) : 0.0,
              static_cast<double>(peak_bytes.load() - before) / 1e6);
  std::printf("entry points: %.0f ns per event on average\n",
              events ? took * 1e9 / static_cast<double>(seconds * EVENTS_PER_SECOND) : 0.0);
  return 0;
}
