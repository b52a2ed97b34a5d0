#include "platform/win32/clicker/win32_clicker.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/fail_safe.h"
#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/pointer/button_flags.h"
#include "platform/win32/screen/virtual_screen.h"
#include "platform/win32/wide.h"

namespace win32 {

namespace {

// The button's event, placed (`placed` flags with `at` in absolute units) or at the pointer.
INPUT button_input(DWORD placed, DWORD flag, const ButtonFlags& button, platform::ScreenPoint at) {
  INPUT input = tagged_mouse_input(placed | flag, at.x, at.y);
  input.mi.mouseData = button.data;
  return input;
}

platform::ScreenPoint pointer_position(PointerReader& reader) {
  POINT p{};
  if (!reader.position(p)) throw std::runtime_error(last_error_text("GetCursorPos"));
  return {p.x, p.y};
}

// A reading of the pointer made ahead of this thread's next click.
struct AheadReading {
  platform::ScreenPoint at;
  ULONGLONG made_ms = 0;
  bool held = false;
};
thread_local AheadReading ahead;

// How old a reading ahead may be and still serve: a few waits' last stretches, far less than a
// hand takes to reach a corner of the screen.
constexpr ULONGLONG AHEAD_MS = 20;

}  // namespace

void send_input(std::span<INPUT> events, platform::MouseButton button) {
  const UINT sent = SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
  if (sent == events.size()) return;
  const std::string reason = last_error_text("SendInput sent " + std::to_string(sent) + " of " +
                                             std::to_string(events.size()) + " events");
  const ButtonFlags flags = button_flags(button);
  if (sent > 0 && (events[sent - 1].mi.dwFlags & flags.down)) {
    INPUT release = button_input(0, flags.up, flags, {});
    SendInput(1, &release, sizeof(INPUT));
  }
  throw std::runtime_error(reason);
}

std::vector<INPUT> click_events(platform::MouseButton button, int count,
                                std::optional<platform::ScreenPoint> at,
                                const platform::ScreenRect& screen) {
  DWORD placed = 0;
  platform::ScreenPoint absolute;
  if (at) {
    placed = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    absolute = platform::to_absolute(*at, screen);
  }
  std::vector<INPUT> events;
  if (at) events.push_back(tagged_mouse_input(placed, absolute.x, absolute.y));
  // Down-up pairs in one call: nothing else can come between them, and the second pair of a
  // double click follows the first well within the double-click time.
  const ButtonFlags flags = button_flags(button);
  for (int i = 0; i < count; ++i) {
    events.push_back(button_input(placed, flags.down, flags, absolute));
    events.push_back(button_input(placed, flags.up, flags, absolute));
  }
  return events;
}

// The fail-safe reads the pointer before every click: the reader is made ready now, at the
// program's start, rather than at the first click.
void Win32Clicker::set_fail_safe(bool on) {
  fail_safe_.store(on);
  if (on) pointer_.start();
}

void Win32Clicker::read_ahead() {
  if (!fail_safe_.load()) return;
  ahead = {pointer_position(pointer_), GetTickCount64(), true};
}

// The reading made ahead if it is fresh, else one made now; either way the next click reads
// afresh.
platform::ScreenPoint Win32Clicker::fail_safe_reading() {
  const AheadReading reading = std::exchange(ahead, {});
  if (reading.held && GetTickCount64() - reading.made_ms <= AHEAD_MS) return reading.at;
  return pointer_position(pointer_);
}

void Win32Clicker::send_clicks(std::string_view button_name, int count,
                               std::optional<platform::ScreenPoint> at) {
  const platform::MouseButton button = platform::mouse_button_named(button_name);
  // The screen as the interface thread last read it (at start and at each display change): a
  // read from the system costs a click 0.1 to 0.6 ms under Wine.
  const platform::ScreenRect screen = published_screen();
  if (fail_safe_.load()) {
    if (auto refusal = platform::fail_safe_refusal(fail_safe_reading(), at, screen)) {
      throw std::runtime_error(*refusal);
    }
  }
  std::vector<INPUT> events = click_events(button, count, at, screen);
  send_input(events, button);
  // After the click, where the wait that follows takes up the time.
  PointerReader::warm_up();
}

std::unique_ptr<platform::SyntheticClicker> make_clicker() {
  return std::make_unique<Win32Clicker>();
}

}  // namespace win32
