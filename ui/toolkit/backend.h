#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/toolkit/geometry.h"
#include "ui/toolkit/style.h"

namespace ui {

class Widget;
class Window;
enum class Change;

enum class MessageKind { Error, Warning, Info };

// Window operations that are actions rather than state.
enum class WindowOp { GrabSet, GrabRelease, FocusForce, Iconify, Deiconify, Show };

// Thrown by invoke() once the event loop has ended: the interface thread will serve no more.
class LoopEnded : public std::runtime_error {
 public:
  LoopEnded() : std::runtime_error("the interface has closed") {}
};

// Measures text in 96-DPI pixels; the layout asks it for natural sizes.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  virtual Size measure_text(const Font& font, std::string_view text) const = 0;
};

// The toolkit backend: creates and updates the peers of the widget model and runs the event loop.
// Everything but invoke(), post(), wake() and on_ui_thread() is called on the interface thread
// only.
class Backend : public TextMeasure {
 public:
  using TimerId = std::uint64_t;

  // Peers. attach() is called once the widget is in its parent (whose peer exists already);
  // detach() before the widget is dropped, children first.
  virtual void attach(Widget& widget) = 0;
  virtual void update(Widget& widget, Change what) = 0;
  virtual void detach(Widget& widget) = 0;
  // The window's widgets have new rectangles (Widget::rect()): move the peers there.
  virtual void placed(Window& window) = 0;
  // A layout is due; the backend calls window.apply_layout() now or soon (coalesced).
  virtual void request_layout(Window& window) = 0;

  virtual void window_op(Window& window, WindowOp op) = 0;
  // Throw std::runtime_error with a readable text when the file can't be read or decoded.
  virtual void set_icon(Window& window, const std::string& ico_path) = 0;
  virtual void set_icon_photo(Window& window, const std::string& png_path,
                              bool default_for_later_windows) = 0;

  // Modal box with an OK button; returns once the user has dismissed it.
  virtual void message_box(MessageKind kind, std::string_view title, std::string_view text) = 0;

  // One-shot timer on the interface thread.
  virtual TimerId schedule(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
  virtual void cancel(TimerId id) = 0;

  // Runs the event loop until quit_loop() or until the main window is destroyed.
  virtual void run_loop() = 0;
  virtual void quit_loop() = 0;

  // Any thread. Runs fn on the interface thread and waits for it; on the interface thread it runs
  // fn at once. From another thread fn runs from the interface thread's event loop (a modal
  // box's too) or wait_serving_invokes, never in the middle of another of its waits, so that fn
  // may open a box. An exception from fn is rethrown to the caller. Once shut_down() has run, it
  // throws LoopEnded on every thread, the interface thread included, and fn does not run.
  virtual void invoke(const std::function<void()>& fn) = 0;
  // Any thread. Has fn run on the interface thread soon, in the order posted, and returns at
  // once; fn is dropped unrun when the interface thread serves no more.
  virtual void post(std::function<void()> fn) = 0;
  virtual bool on_ui_thread() const = 0;

  // Interface thread: waits until done() is true, serving invoke() calls from other threads
  // meanwhile but no user input. done() is checked again after every served invoke and wake().
  virtual void wait_serving_invokes(const std::function<bool()>& done) = 0;
  // Any thread: makes a waiting wait_serving_invokes check its condition again.
  virtual void wake() = 0;
  // Interface thread, at the program's end: the interface serves no more; pending and later
  // invoke() calls throw LoopEnded.
  virtual void shut_down() = 0;
};

}  // namespace ui
