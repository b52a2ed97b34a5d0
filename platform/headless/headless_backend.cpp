#include "platform/headless/headless_backend.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "ui/toolkit/assert.h"

namespace headless {

namespace {

constexpr int CHAR_WIDTH_10PT = 7;
constexpr int TEXT_HEIGHT_10PT = 17;

std::size_t code_points(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;  // not a continuation byte
  }
  return count;
}

int scaled(double px_at_10pt, int size_pt) {
  return static_cast<int>(std::lround(px_at_10pt * size_pt / 10.0));
}

bool is_main_window(const ui::Widget& widget) {
  return widget.kind() == ui::WidgetKind::Window &&
         static_cast<const ui::Window&>(widget).is_main();
}

}  // namespace

HeadlessBackend::HeadlessBackend() : queue_(std::this_thread::get_id()) {}

HeadlessBackend::~HeadlessBackend() { shut_down(); }

ui::Size HeadlessBackend::measure_text(const ui::Font& font, std::string_view text) const {
  const auto chars = static_cast<double>(code_points(text));
  return {scaled(CHAR_WIDTH_10PT * chars, font.size_pt), scaled(TEXT_HEIGHT_10PT, font.size_pt)};
}

void HeadlessBackend::attach(ui::Widget& widget) {
  MOTRELLE_ASSERT(on_ui_thread());
  if (widget.kind() != ui::WidgetKind::Window) return;
  windows_.push_back(widget.weak_from_this());
  if (auto photo = record_.default_photo()) record_.set_photo(widget.id(), std::move(*photo));
  if (is_main_window(widget)) {
    main_gone_ = false;
    queue_.reopen();
  }
}

void HeadlessBackend::update(ui::Widget&, ui::Change) { MOTRELLE_ASSERT(on_ui_thread()); }

void HeadlessBackend::detach(ui::Widget& widget) {
  MOTRELLE_ASSERT(on_ui_thread());
  if (widget.kind() != ui::WidgetKind::Window) return;
  std::erase_if(windows_, [&](const auto& weak) {
    const auto window = weak.lock();
    return !window || window.get() == &widget;
  });
  if (is_main_window(widget)) main_gone_ = true;
}

void HeadlessBackend::placed(ui::Window&) { MOTRELLE_ASSERT(on_ui_thread()); }

void HeadlessBackend::request_layout(ui::Window& window) { window.apply_layout(); }

void HeadlessBackend::window_op(ui::Window& window, ui::WindowOp op) {
  MOTRELLE_ASSERT(on_ui_thread());
  record_.add_op(window.id(), op);
}

void HeadlessBackend::set_icon(ui::Window& window, const std::string& ico_path) {
  MOTRELLE_ASSERT(on_ui_thread());
  const auto file = icon_files.find(ico_path);
  if (file == icon_files.end() || file->second != "ico") {
    throw std::runtime_error("invalid icon file: " + ico_path);
  }
  record_.set_icon(window.id(), ico_path);
}

void HeadlessBackend::set_icon_photo(ui::Window& window, const std::string& png_path,
                                     bool default_for_later_windows) {
  MOTRELLE_ASSERT(on_ui_thread());
  const auto file = icon_files.find(png_path);
  if (file == icon_files.end() || file->second != "png") {
    throw std::runtime_error("invalid icon file: " + png_path);
  }
  record_.set_photo(window.id(), png_path);
  if (default_for_later_windows) record_.set_default_photo(png_path);
}

void HeadlessBackend::message_box(ui::MessageKind kind, std::string_view title,
                                  std::string_view text) {
  MOTRELLE_ASSERT(on_ui_thread());
  const MessageBoxRecord box{kind, std::string(title), std::string(text)};
  record_.add_box(box);
  if (on_message_box) on_message_box(box);
}

ui::Backend::TimerId HeadlessBackend::schedule(std::chrono::milliseconds delay,
                                               std::function<void()> fn) {
  MOTRELLE_ASSERT(on_ui_thread());
  return timers_.schedule(delay, std::move(fn));
}

void HeadlessBackend::cancel(TimerId id) {
  MOTRELLE_ASSERT(on_ui_thread());
  timers_.cancel(id);
}

bool HeadlessBackend::loop_should_end() const { return quit_ || main_gone_; }

void HeadlessBackend::run_loop() {
  MOTRELLE_ASSERT(on_ui_thread());
  quit_ = false;
  running_ = true;
  while (true) {
    queue_.serve();
    fire_due_timers(timers_.now_ms());
    if (loop_should_end()) break;
    queue_.wait_for_work();
  }
  running_ = false;
}

// Only a served call or a timer can end the loop, and both run on this thread: a wake() lets
// the loop look again after one of them.
void HeadlessBackend::quit_loop() {
  MOTRELLE_ASSERT(on_ui_thread());
  quit_ = true;
}

void HeadlessBackend::invoke(const std::function<void()>& fn) { queue_.invoke(fn); }

// Served with the invokes, in one queue with them; nobody waits for it.
void HeadlessBackend::post(std::function<void()> fn) {
  queue_.post([this, fn = std::move(fn)] { ui::dispatch(*this, fn); });
}

bool HeadlessBackend::on_ui_thread() const { return queue_.on_ui_thread(); }

// Nothing here is slow (the clock is fake): a wait that lasts seconds of real time waits for a
// thread that waits for this one, and the test hears of it rather than hanging to its limit.
void HeadlessBackend::wait_serving_invokes(const std::function<bool()>& done) {
  MOTRELLE_ASSERT(on_ui_thread());
  const auto deadline = std::chrono::steady_clock::now() + WAIT_LIMIT;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      throw std::logic_error("the interface thread waited " + std::to_string(WAIT_LIMIT.count()) +
                             " s for a thread that does not end (a deadlock?)");
    }
    queue_.wait_for_work(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    queue_.serve();
  }
}

void HeadlessBackend::wake() { queue_.wake(); }

void HeadlessBackend::shut_down() { queue_.shut_down(); }

void HeadlessBackend::fire_due_timers(std::int64_t until) {
  timers_.fire_due(until, [this](const std::function<void()>& fn) { ui::dispatch(*this, fn); });
}

std::vector<MessageBoxRecord> HeadlessBackend::boxes() const { return record_.boxes(); }

std::int64_t HeadlessBackend::now_ms() const { return timers_.now_ms(); }

void HeadlessBackend::advance(std::chrono::milliseconds delta) {
  if (!on_ui_thread()) {
    invoke([&] { advance(delta); });
    return;
  }
  timers_.advance(delta, [this](const std::function<void()>& fn) { ui::dispatch(*this, fn); });
}

std::size_t HeadlessBackend::pending_timers() const { return timers_.pending(); }

void HeadlessBackend::pump() {
  MOTRELLE_ASSERT(on_ui_thread());
  queue_.serve();
}

bool HeadlessBackend::pump_until(const std::function<bool()>& done,
                                 std::chrono::milliseconds timeout) {
  MOTRELLE_ASSERT(on_ui_thread());
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    queue_.wait_for_work(std::min(deadline, now + std::chrono::milliseconds(5)));
    queue_.serve();
  }
  return true;
}

bool HeadlessBackend::loop_running() const { return running_; }

std::size_t HeadlessBackend::queued_invokes() const { return queue_.queued(); }

bool HeadlessBackend::is_shut_down() const { return queue_.is_shut_down(); }

std::optional<std::string> HeadlessBackend::icon_of(const ui::Window& window) const {
  return record_.icon_of(window.id());
}

std::optional<std::string> HeadlessBackend::photo_of(const ui::Window& window) const {
  return record_.photo_of(window.id());
}

std::vector<std::pair<std::uint64_t, ui::WindowOp>> HeadlessBackend::ops() const {
  return record_.ops();
}

std::optional<std::uint64_t> HeadlessBackend::focused_window() const { return record_.focused(); }

std::vector<std::shared_ptr<ui::Window>> HeadlessBackend::windows() const {
  std::vector<std::shared_ptr<ui::Window>> live;
  for (const auto& weak : windows_) {
    if (auto window = std::static_pointer_cast<ui::Window>(weak.lock());
        window && window->alive()) {
      live.push_back(std::move(window));
    }
  }
  return live;
}

}  // namespace headless
