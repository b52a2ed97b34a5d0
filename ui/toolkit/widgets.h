#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/style.h"
#include "ui/toolkit/variables.h"
#include "ui/toolkit/widget.h"

// The widget kinds. Each is made with its static create(parent, ...) and lives in its parent.
namespace ui {

enum class FrameStyle { Panel, Plain };

// A panel is drawn in the theme's panel colour with rounded corners; a plain frame only arranges.
class Frame : public Widget {
 public:
  static std::shared_ptr<Frame> create(Widget& parent, FrameStyle style);
  FrameStyle style() const { return check_alive(), style_; }
  Frame(Widget& parent, FrameStyle style);

 private:
  FrameStyle style_;
};

class Label : public Widget {
 public:
  static std::shared_ptr<Label> create(Widget& parent, std::string text);
  Label(Widget& parent, std::string text);
  const std::optional<Font>& font() const { return check_alive(), font_; }
  Label& set_font(Font font);
  const std::optional<Color>& text_color() const { return check_alive(), text_color_; }
  Label& set_text_color(Color c);

 private:
  std::optional<Font> font_;
  std::optional<Color> text_color_;
};

// Single-line entry. An entry showing its placeholder reads as empty text.
class Entry : public Widget {
 public:
  static std::shared_ptr<Entry> create(Widget& parent, int width, std::string placeholder);
  Entry(Widget& parent, int width, std::string placeholder);
  const std::string& placeholder() const { return check_alive(), placeholder_; }
  std::string get() const { return text(); }

 private:
  std::string placeholder_;
};

// Drop-down list that also accepts typed text; text() is whatever it shows.
class ComboBox : public Widget {
 public:
  static std::shared_ptr<ComboBox> create(Widget& parent, int width,
                                          std::vector<std::string> values);
  ComboBox(Widget& parent, int width, std::vector<std::string> values);
  const std::vector<std::string>& values() const { return check_alive(), values_; }
  std::string get() const { return text(); }
  void set(std::string text) { set_text(std::move(text)); }

 private:
  std::vector<std::string> values_;
};

class RadioButton : public Widget {
 public:
  static std::shared_ptr<RadioButton> create(Widget& parent, std::string text,
                                             std::shared_ptr<StringVar> variable,
                                             std::string value);
  RadioButton(Widget& parent, std::string text, std::shared_ptr<StringVar> variable,
              std::string value);
  const std::shared_ptr<StringVar>& variable() const { return check_alive(), variable_; }
  const std::string& value() const { return check_alive(), value_; }
  bool selected() const { return check_alive(), variable_->get() == value_; }
  void select();  // as a user's click: sets the variable

 private:
  void on_destroy() override;
  std::shared_ptr<StringVar> variable_;
  std::string value_;
  int token_ = 0;
};

class CheckBox : public Widget {
 public:
  static std::shared_ptr<CheckBox> create(Widget& parent, std::string text,
                                          std::shared_ptr<BoolVar> variable);
  CheckBox(Widget& parent, std::string text, std::shared_ptr<BoolVar> variable);
  const std::shared_ptr<BoolVar>& variable() const { return check_alive(), variable_; }
  bool checked() const { return check_alive(), variable_->get(); }
  void toggle();  // as a user's click

 private:
  void on_destroy() override;
  std::shared_ptr<BoolVar> variable_;
  int token_ = 0;
};

struct ButtonColors {
  Color face = theme::BUTTON_FACE;
  Color hover = theme::BUTTON_HOVER;
  Color text = theme::BUTTON_TEXT;
};

class Button : public Widget {
 public:
  static std::shared_ptr<Button> create(Widget& parent, std::string text,
                                        std::function<void()> command);
  Button(Widget& parent, std::string text, std::function<void()> command);
  const ButtonColors& colors() const { return check_alive(), colors_; }
  Button& set_colors(ButtonColors colors);
  void set_command(std::function<void()> command) {
    check_alive();
    command_ = std::move(command);
  }
  // As a user's click: runs the command (through ui::dispatch) when the button is enabled.
  void invoke();

 private:
  ButtonColors colors_;
  std::function<void()> command_;
};

// Horizontal slider from `from` to `to` in `steps` equal steps; the value snaps to a step.
class Slider : public Widget {
 public:
  static std::shared_ptr<Slider> create(Widget& parent, double from, double to, int steps,
                                        std::function<void(double)> command);
  Slider(Widget& parent, double from, double to, int steps, std::function<void(double)> command);
  double from() const { return check_alive(), from_; }
  double to() const { return check_alive(), to_; }
  int steps() const { return check_alive(), steps_; }
  double value() const { return check_alive(), value_; }
  void set(double value);      // by the program: clamps and snaps, no command
  void move_to(double value);  // as a user's drag: clamps, snaps, runs the command
  int step_index() const;      // 0..steps

 private:
  double snap(double value) const;
  double from_;
  double to_;
  int steps_;
  double value_;
  std::function<void(double)> command_;
};

}  // namespace ui
