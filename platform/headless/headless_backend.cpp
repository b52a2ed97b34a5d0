#include "platform/headless/headless_backend.h"

#include <cmath>
#include <exception>
#include <stdexcept>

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
  return widget.kind() == ui::WidgetKind::Window && widget.parent() == nullptr;
}

}  // namespace

// A queued invoke(): the caller waits until done or ended.
struct HeadlessBackend::Task {
  std::function<void()> fn;
  std::exception_ptr error;
  bool done = false;
  bool ended = false;
};

HeadlessBackend::HeadlessBackend() : ui_thread_(std::this_thread::get_id()) {}

HeadlessBackend::~HeadlessBackend() { shut_down(); }

ui::Size HeadlessBackend::measure_text(const ui::Font& font, std::string_view text) const {
  const auto chars = static_cast<double>(code_points(text));
  return {scaled(CHAR_WIDTH_10PT * chars, font.size_pt), scaled(TEXT_HEIGHT_10PT, font.size_pt)};
}

void HeadlessBackend::set_appearance(std::string_view mode, std::string_view color_theme) {
  appearance_mode_ = mode;
  color_theme_ = color_theme;
}

void HeadlessBackend::attach(ui::Widget& widget) {
  MOTRELLE_ASSERT(on_ui_thread());
  if (widget.kind() != ui::WidgetKind::Window) return;
  windows_.push_back(widget.weak_from_this());
  if (default_photo_) photos_[widget.id()] = *default_photo_;
  if (is_main_window(widget)) {
    main_gone_ = false;
    const std::lock_guard lock(mutex_);
    shut_ = false;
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
  const std::lock_guard lock(mutex_);
  ops_.emplace_back(window.id(), op);
  if (op == ui::WindowOp::FocusForce) focused_ = window.id();
}

void HeadlessBackend::set_icon(ui::Window& window, const std::string& ico_path) {
  MOTRELLE_ASSERT(on_ui_thread());
  const auto file = icon_files.find(ico_path);
  if (file == icon_files.end() || file->second != "ico") {
    throw std::runtime_error("invalid icon file: " + ico_path);
  }
  icons_[window.id()] = ico_path;
}

void HeadlessBackend::set_icon_photo(ui::Window& window, const std::string& png_path,
                                     bool default_for_later_windows) {
  MOTRELLE_ASSERT(on_ui_thread());
  const auto file = icon_files.find(png_path);
  if (file == icon_files.end() || file->second != "png") {
    throw std::runtime_error("invalid icon file: " + png_path);
  }
  photos_[window.id()] = png_path;
  if (default_for_later_windows) default_photo_ = png_path;
}

void HeadlessBackend::message_box(ui::MessageKind kind, std::string_view title,
                                  std::string_view text) {
  MOTRELLE_ASSERT(on_ui_thread());
  const MessageBoxRecord box{kind, std::string(title), std::string(text)};
  {
    const std::lock_guard lock(mutex_);
    boxes_.push_back(box);
  }
  if (on_message_box) on_message_box(box);
}

ui::Backend::TimerId HeadlessBackend::schedule(std::chrono::milliseconds delay,
                                               std::function<void()> fn) {
  MOTRELLE_ASSERT(on_ui_thread());
  const TimerId id = ++next_timer_;
  timers_.emplace(id, Timer{now_ms_ + delay.count(), std::move(fn)});
  return id;
}

void HeadlessBackend::cancel(TimerId id) {
  MOTRELLE_ASSERT(on_ui_thread());
  timers_.erase(id);
}

bool HeadlessBackend::loop_should_end() const { return quit_ || main_gone_; }

void HeadlessBackend::run_loop() {
  MOTRELLE_ASSERT(on_ui_thread());
  quit_ = false;
  running_ = true;
  while (true) {
    serve_tasks();
    fire_due_timers(now_ms_);
    if (loop_should_end()) break;
    std::unique_lock lock(mutex_);
    ui_wakeup_.wait(lock, [&] { return !tasks_.empty() || woken_; });
    woken_ = false;
  }
  running_ = false;
}

// Only a served task or a timer can end the loop, and both run on this thread: a wake() lets
// the loop look again after one of them.
void HeadlessBackend::quit_loop() {
  MOTRELLE_ASSERT(on_ui_thread());
  quit_ = true;
}

void HeadlessBackend::invoke(const std::function<void()>& fn) {
  if (on_ui_thread()) {
    if (is_shut_down()) throw ui::LoopEnded();
    fn();
    return;
  }
  auto task = std::make_shared<Task>();
  task->fn = fn;
  std::unique_lock lock(mutex_);
  if (shut_) throw ui::LoopEnded();
  tasks_.push_back(task);
  ui_wakeup_.notify_all();
  task_done_.wait(lock, [&] { return task->done || task->ended; });
  if (task->ended) throw ui::LoopEnded();
  if (task->error) std::rethrow_exception(task->error);
}

// Served with the invokes, in one queue with them; nobody waits for it.
void HeadlessBackend::post(std::function<void()> fn) {
  auto task = std::make_shared<Task>();
  task->fn = [this, fn = std::move(fn)] { ui::dispatch(*this, fn); };
  const std::lock_guard lock(mutex_);
  if (shut_) return;
  tasks_.push_back(std::move(task));
  ui_wakeup_.notify_all();
}

bool HeadlessBackend::on_ui_thread() const { return std::this_thread::get_id() == ui_thread_; }

void HeadlessBackend::wait_serving_invokes(const std::function<bool()>& done) {
  MOTRELLE_ASSERT(on_ui_thread());
  while (!done()) {
    {
      std::unique_lock lock(mutex_);
      ui_wakeup_.wait(lock, [&] { return !tasks_.empty() || woken_; });
      woken_ = false;
    }
    serve_tasks();
  }
}

void HeadlessBackend::wake() {
  const std::lock_guard lock(mutex_);
  woken_ = true;
  ui_wakeup_.notify_all();
}

void HeadlessBackend::shut_down() {
  const std::lock_guard lock(mutex_);
  shut_ = true;
  for (const auto& task : tasks_) task->ended = true;
  tasks_.clear();
  task_done_.notify_all();
  ui_wakeup_.notify_all();
}

// Runs the tasks queued so far, each outside the lock so that it may itself invoke or wait.
bool HeadlessBackend::serve_tasks() {
  std::deque<std::shared_ptr<Task>> batch;
  {
    const std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  for (const auto& task : batch) {
    try {
      task->fn();
    } catch (...) {
      task->error = std::current_exception();
    }
    const std::lock_guard lock(mutex_);
    task->done = true;
    task_done_.notify_all();
  }
  return !batch.empty();
}

void HeadlessBackend::fire_due_timers(std::int64_t until) {
  while (!timers_.empty()) {
    auto next = timers_.begin();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
      if (it->second.due < next->second.due) next = it;  // ids break ties: map order
    }
    if (next->second.due > until) break;
    now_ms_ = std::max(now_ms_, next->second.due);
    const auto fn = std::move(next->second.fn);
    timers_.erase(next);
    ui::dispatch(*this, fn);
  }
}

std::vector<MessageBoxRecord> HeadlessBackend::boxes() const {
  const std::lock_guard lock(mutex_);
  return boxes_;
}

std::int64_t HeadlessBackend::now_ms() const { return now_ms_; }

void HeadlessBackend::advance(std::chrono::milliseconds delta) {
  if (!on_ui_thread()) {
    invoke([&] { advance(delta); });
    return;
  }
  const std::int64_t target = now_ms_ + delta.count();
  fire_due_timers(target);
  now_ms_ = target;
}

std::size_t HeadlessBackend::pending_timers() const { return timers_.size(); }

void HeadlessBackend::pump() {
  MOTRELLE_ASSERT(on_ui_thread());
  serve_tasks();
}

bool HeadlessBackend::pump_until(const std::function<bool()>& done,
                                 std::chrono::milliseconds timeout) {
  MOTRELLE_ASSERT(on_ui_thread());
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    {
      std::unique_lock lock(mutex_);
      ui_wakeup_.wait_until(
          lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(5)),
          [&] { return !tasks_.empty() || woken_; });
      woken_ = false;
    }
    serve_tasks();
  }
  return true;
}

bool HeadlessBackend::loop_running() const { return running_; }

std::size_t HeadlessBackend::queued_invokes() const {
  const std::lock_guard lock(mutex_);
  return tasks_.size();
}

bool HeadlessBackend::is_shut_down() const {
  const std::lock_guard lock(mutex_);
  return shut_;
}

std::optional<std::string> HeadlessBackend::icon_of(const ui::Window& window) const {
  const auto it = icons_.find(window.id());
  if (it == icons_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> HeadlessBackend::photo_of(const ui::Window& window) const {
  const auto it = photos_.find(window.id());
  if (it == photos_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::pair<std::uint64_t, ui::WindowOp>> HeadlessBackend::ops() const {
  const std::lock_guard lock(mutex_);
  return ops_;
}

std::optional<std::uint64_t> HeadlessBackend::focused_window() const {
  const std::lock_guard lock(mutex_);
  return focused_;
}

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
