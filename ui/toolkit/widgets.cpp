/*
 * Implements the widget kinds as models that the backend mirrors. Widgets are made through
 * create(): a constructor alone neither lists the widget in its parent nor attaches it to the
 * backend. Setters compare first, then store and call changed(), so setting an equal value costs
 * no update. Radio buttons and check boxes keep their state in a Variable, whose observer calls
 * changed(); buttons and sliders run their commands through dispatch().
 */
#include "ui/toolkit/widgets.h"

#include <algorithm>
#include <cmath>

namespace ui {

Frame::Frame(Widget& parent, FrameStyle style)
    : Widget(WidgetKind::Frame, &parent, parent.backend()), style_(style) {}

std::shared_ptr<Frame> Frame::create(Widget& parent, FrameStyle style) {
  return attach_child(parent, std::make_shared<Frame>(parent, style));
}

Label::Label(Widget& parent, std::string text)
    : Widget(WidgetKind::Label, &parent, parent.backend(), std::move(text)) {}

std::shared_ptr<Label> Label::create(Widget& parent, std::string text) {
  return attach_child(parent, std::make_shared<Label>(parent, std::move(text)));
}

Label& Label::set_font(Font font) {
  check_alive();
  // font_ starts empty and an empty optional equals no Font, so the first call notifies even when
  // given the default font.
  if (font_ == font) return *this;
  font_ = std::move(font);
  changed(Change::Style);
  return *this;
}

Label& Label::set_text_color(Color c) {
  check_alive();
  if (text_color_ == c) return *this;
  text_color_ = c;
  // Style counts as size-altering for a label, so a new colour requests a layout too.
  changed(Change::Style);
  return *this;
}

Entry::Entry(Widget& parent, int width, std::string placeholder)
    : Widget(WidgetKind::Entry, &parent, parent.backend()), placeholder_(std::move(placeholder)) {
  // The 0 leaves the height natural. set_size() would not do here: it notifies the backend, and
  // the entry is not attached yet.
  set_initial_size(width, 0);
}

std::shared_ptr<Entry> Entry::create(Widget& parent, int width, std::string placeholder) {
  return attach_child(parent, std::make_shared<Entry>(parent, width, std::move(placeholder)));
}

ComboBox::ComboBox(Widget& parent, int width, std::vector<std::string> values)
    : Widget(WidgetKind::ComboBox, &parent, parent.backend()), values_(std::move(values)) {
  set_initial_size(width, 0);
}

std::shared_ptr<ComboBox> ComboBox::create(Widget& parent, int width,
                                           std::vector<std::string> values) {
  return attach_child(parent, std::make_shared<ComboBox>(parent, width, std::move(values)));
}

RadioButton::RadioButton(Widget& parent, std::string text, std::shared_ptr<StringVar> variable,
                         std::string value)
    : Widget(WidgetKind::RadioButton, &parent, parent.backend(), std::move(text)),
      variable_(std::move(variable)),
      value_(std::move(value)) {}

// The variable's observer holds a weak handle: a radio button dropped without destroy() must
// not be called back.
std::shared_ptr<RadioButton> RadioButton::create(Widget& parent, std::string text,
                                                 std::shared_ptr<StringVar> variable,
                                                 std::string value) {
  auto made =
      attach_child(parent, std::make_shared<RadioButton>(parent, std::move(text),
                                                         std::move(variable), std::move(value)));
  const std::weak_ptr<RadioButton> weak = made;
  // The variable must not be null. The token is kept so that on_destroy() can remove this
  // observer.
  made->token_ = made->variable_->bind([weak] {
    if (auto self = weak.lock(); self && self->alive()) self->changed(Change::Value);
  });
  return made;
}

void RadioButton::select() {
  check_alive();
  if (!enabled() || variable_->get() == value_) return;
  // This runs the observer of each button bound to the variable, so the one losing the selection
  // is updated as well.
  variable_->set(value_);
}

// The variable may outlive the button, so the observer is taken out of its list. Variable::set()
// notifies from a copy of that list, so the observer may still fire once after this; its alive()
// check then makes it do nothing.
void RadioButton::on_destroy() { variable_->unbind(token_); }

CheckBox::CheckBox(Widget& parent, std::string text, std::shared_ptr<BoolVar> variable)
    : Widget(WidgetKind::CheckBox, &parent, parent.backend(), std::move(text)),
      variable_(std::move(variable)) {}

std::shared_ptr<CheckBox> CheckBox::create(Widget& parent, std::string text,
                                           std::shared_ptr<BoolVar> variable) {
  auto made = attach_child(
      parent, std::make_shared<CheckBox>(parent, std::move(text), std::move(variable)));
  const std::weak_ptr<CheckBox> weak = made;
  made->token_ = made->variable_->bind([weak] {
    if (auto self = weak.lock(); self && self->alive()) self->changed(Change::Value);
  });
  return made;
}

void CheckBox::toggle() {
  check_alive();
  if (!enabled()) return;
  // No changed() call is needed: the observer bound in create() makes it, for this box and for
  // others sharing the variable.
  variable_->set(!variable_->get());
}

void CheckBox::on_destroy() { variable_->unbind(token_); }

Button::Button(Widget& parent, std::string text, std::function<void()> command)
    : Widget(WidgetKind::Button, &parent, parent.backend(), std::move(text)),
      command_(std::move(command)) {}

std::shared_ptr<Button> Button::create(Widget& parent, std::string text,
                                       std::function<void()> command) {
  return attach_child(parent,
                      std::make_shared<Button>(parent, std::move(text), std::move(command)));
}

Button& Button::set_colors(ButtonColors colors) {
  check_alive();
  // Compared field by field because ButtonColors has no operator==; a field added there must be
  // added here, or a change to it alone is ignored.
  if (colors.face == colors_.face && colors.hover == colors_.hover && colors.text == colors_.text) {
    return *this;
  }
  colors_ = colors;
  changed(Change::Style);
  return *this;
}

// The command is copied first: it may replace itself or destroy its button.
void Button::invoke() {
  check_alive();
  if (!enabled()) return;
  const auto command = command_;
  dispatch(backend(), command);
}

Slider::Slider(Widget& parent, double from, double to, int steps,
               std::function<void(double)> command)
    : Widget(WidgetKind::Slider, &parent, parent.backend()),
      from_(from),
      to_(to),
      steps_(steps),
      value_(from),
      command_(std::move(command)) {}

std::shared_ptr<Slider> Slider::create(Widget& parent, double from, double to, int steps,
                                       std::function<void(double)> command) {
  return attach_child(parent,
                      std::make_shared<Slider>(parent, from, to, steps, std::move(command)));
}

// The value is computed from the step index, so the ends are exactly `from` and `to`.
double Slider::snap(double value) const {
  // Without a step or a range there is only one position, and the division below would be by zero.
  if (steps_ <= 0 || from_ == to_) return from_;
  // With 0 to 1 in 10 steps, 0.26 gives 2.6, rounds to 3 and snaps to 0.3. A descending range
  // works too: 10 to 0 in 5 steps takes 7 to 1.5, then step 2, which is 6.
  const double k = std::round((value - from_) / (to_ - from_) * steps_);
  // Clamped while still a double, since a value far outside the range might not fit an int.
  const int index = static_cast<int>(std::clamp(k, 0.0, static_cast<double>(steps_)));
  if (index == steps_) return to_;
  return from_ + (to_ - from_) * index / steps_;
}

int Slider::step_index() const {
  check_alive();
  if (steps_ <= 0 || from_ == to_) return 0;
  // value_ is already on a step, so rounding only removes floating-point error; truncating could
  // give the step below.
  return static_cast<int>(std::lround((value_ - from_) / (to_ - from_) * steps_));
}

void Slider::set(double value) {
  check_alive();
  const double snapped = snap(value);
  // Exact comparison is enough: the same step is computed the same way and gives the same double.
  if (snapped == value_) return;
  value_ = snapped;
  changed(Change::Value);
}

// Like a drag: the command runs only when the slider really moved to another step.
void Slider::move_to(double value) {
  check_alive();
  if (!enabled()) return;
  const double before = value_;
  set(value);
  // Compares snapped values: with 0 to 1 in 10 steps, dragging from 0.3 to 0.33 stays on step 3
  // and runs nothing.
  if (value_ == before || !command_) return;
  const auto command = command_;
  // Command and value are local copies, so the command may move or destroy the slider. Capturing
  // them by reference works because dispatch() calls the handler before it returns.
  const double now = value_;
  dispatch(backend(), [&] { command(now); });
}

}  // namespace ui
