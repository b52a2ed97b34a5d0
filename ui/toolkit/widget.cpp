#include "ui/toolkit/widget.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "ui/toolkit/assert.h"
#include "ui/toolkit/backend.h"
#include "ui/toolkit/window.h"

namespace ui {

namespace {

std::uint64_t next_widget_id() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

// The next packing position; pack order only matters among siblings, so one counter will do.
std::uint64_t next_pack_sequence() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

bool same(const PackOptions& a, const PackOptions& b) {
  return a.side == b.side && a.fill == b.fill && a.expand == b.expand && a.padx == b.padx &&
         a.pady == b.pady && a.anchor == b.anchor;
}

bool same(const GridOptions& a, const GridOptions& b) {
  return a.row == b.row && a.column == b.column && a.padx == b.padx && a.pady == b.pady &&
         a.sticky == b.sticky;
}

// Whether a change can alter the size a widget asks for, and so the layout of its window.
bool alters_size(WidgetKind kind, Change what) {
  switch (what) {
    case Change::Geometry:
      return true;
    case Change::Text:
      return kind == WidgetKind::Label || kind == WidgetKind::Button ||
             kind == WidgetKind::RadioButton || kind == WidgetKind::CheckBox;
    case Change::Style:
      return kind == WidgetKind::Label;  // its font
    default:
      return false;
  }
}

}  // namespace

Widget::Widget(WidgetKind kind, Widget* parent, Backend& backend, std::string text)
    : kind_(kind),
      id_(next_widget_id()),
      backend_(backend),
      text_(text),
      shared_text_(std::move(text)) {
  MOTRELLE_ASSERT(backend_.on_ui_thread());
  // A parent is always held by a shared_ptr (its create() made it) before it gets children.
  if (parent != nullptr) parent_ = parent->weak_from_this();
}

// Dropped while alive: the children still held elsewhere die now, and the peer goes. A window
// has done this already in its own destructor, where it is still whole.
Widget::~Widget() {
  if (!alive_) return;
  MOTRELLE_ASSERT(backend_.on_ui_thread());
  for (const auto& child : children_) {
    child->destroy_tree();
    child->parent_.reset();
  }
  children_.clear();
  backend_.detach(*this);
  peer_.reset();
  alive_ = false;
}

Window& Widget::window() {
  check_alive();
  Widget* top = this;
  while (top->kind_ != WidgetKind::Window && top->parent() != nullptr) top = top->parent();
  MOTRELLE_ASSERT(top->kind_ == WidgetKind::Window);
  return static_cast<Window&>(*top);
}

Widget& Widget::pack(PackOptions options) {
  check_alive();
  if (pack_ && same(*pack_, options)) return *this;
  if (!pack_) pack_sequence_ = next_pack_sequence();
  grid_.reset();
  pack_ = options;
  changed(Change::Geometry);
  return *this;
}

Widget& Widget::grid(GridOptions options) {
  check_alive();
  if (grid_ && same(*grid_, options)) return *this;
  pack_.reset();
  grid_ = options;
  changed(Change::Geometry);
  return *this;
}

Widget& Widget::set_size(int width, int height) {
  check_alive();
  if (width_request_ == width && height_request_ == height) return *this;
  width_request_ = width;
  height_request_ = height;
  changed(Change::Geometry);
  return *this;
}

void Widget::set_initial_size(int width, int height) {
  width_request_ = width;
  height_request_ = height;
}

const std::string& Widget::text() const {
  check_alive();
  return text_;
}

void Widget::set_text(std::string text) {
  check_alive();
  if (text_ == text) return;
  store_text(std::move(text));
  changed(Change::Text);
}

void Widget::store_text(std::string text) {
  text_ = std::move(text);
  shared_text_.set(text_);
}

bool Widget::rewrite_text(
    const std::function<std::optional<std::string>(const std::string&)>& next) {
  if (!shared_text_.update(next)) return false;
  backend_.post([weak = weak_from_this()] {
    const auto self = weak.lock();
    if (self && self->alive()) self->show_shared_text();
  });
  return true;
}

// Takes the shared copy's text without writing the copy back: a rewrite made meanwhile stays,
// and its own post shows it next.
void Widget::show_shared_text() {
  std::string text = shared_text_.get();
  if (text_ == text) return;
  text_ = std::move(text);
  changed(Change::Text);
}

bool Widget::enabled() const {
  check_alive();
  return enabled_;
}

void Widget::set_enabled(bool enabled) {
  check_alive();
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  changed(Change::Enabled);
}

void Widget::named_by(const std::shared_ptr<Widget>& label) {
  check_alive();
  name_label_ = label;
}

std::string Widget::accessible_name() const {
  check_alive();
  if (const auto label = name_label_.lock(); label && label->alive()) return label->text();
  return text();
}

void Widget::text_from_user(std::string text) {
  check_alive();
  store_text(std::move(text));
}

// Destroying twice is harmless: a close handler may race with its owner's destruction.
void Widget::destroy() {
  MOTRELLE_ASSERT(backend_.on_ui_thread());
  if (!alive_) return;
  const auto keep = shared_from_this();  // the parent's list may hold the last handle
  destroy_tree();
  const std::shared_ptr<Widget> parent = parent_.lock();
  parent_.reset();
  if (parent == nullptr) return;
  std::erase_if(parent->children_, [this](const auto& child) { return child.get() == this; });
  if (kind_ != WidgetKind::Window && parent->alive_) parent->window().layout_changed();
}

// Children go first and see their parent still whole, so a backend can find their window.
void Widget::destroy_tree() {
  const auto children = children_;
  for (const auto& child : children) child->destroy_tree();
  for (const auto& child : children) child->parent_.reset();
  children_.clear();
  backend_.detach(*this);
  peer_.reset();
  alive_ = false;
  on_destroy();
}

void Widget::changed(Change what) {
  backend_.update(*this, what);
  if (alters_size(kind_, what)) window().layout_changed();
}

void Widget::check_alive() const {
  MOTRELLE_ASSERT(backend_.on_ui_thread());
  if (!alive_) throw WidgetDestroyed();
}

void dispatch(Backend& backend, const std::function<void()>& handler) {
  if (!handler) return;
  try {
    handler();
  } catch (const std::exception& e) {
    backend.message_box(MessageKind::Error, "Error", e.what());
  } catch (...) {
    backend.message_box(MessageKind::Error, "Error", "unknown error");
  }
}

}  // namespace ui
