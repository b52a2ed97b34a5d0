#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace platform {

// The five buttons of a pointer: Back and Forward are the side buttons (X1 and X2 on Windows).
enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward };

inline constexpr MouseButton MOUSE_BUTTONS[] = {MouseButton::Left, MouseButton::Right,
                                                MouseButton::Middle, MouseButton::Back,
                                                MouseButton::Forward};

// The buttons a click run can use: "left", "right" or "middle"; any other name throws
// std::runtime_error naming it.
MouseButton mouse_button_named(std::string_view name);

// "left", "right", "middle", "back" or "forward".
std::string_view button_name(MouseButton button);

// Buttons held down together, one bit each: small enough to go into every recorded move.
class ButtonSet {
 public:
  constexpr ButtonSet() = default;
  constexpr ButtonSet(std::initializer_list<MouseButton> buttons) {
    for (const MouseButton button : buttons) bits_ |= bit(button);
  }
  constexpr bool has(MouseButton button) const { return (bits_ & bit(button)) != 0; }
  constexpr bool empty() const { return bits_ == 0; }
  [[nodiscard]] constexpr ButtonSet with(MouseButton button) const {
    return from_bits(bits_ | bit(button));
  }
  [[nodiscard]] constexpr ButtonSet without(MouseButton button) const {
    return from_bits(bits_ & static_cast<std::uint8_t>(~bit(button)));
  }
  constexpr bool operator==(const ButtonSet&) const = default;

 private:
  static constexpr std::uint8_t bit(MouseButton button) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(button));
  }
  static constexpr ButtonSet from_bits(std::uint8_t bits) {
    ButtonSet set;
    set.bits_ = bits;
    return set;
  }
  std::uint8_t bits_ = 0;
};

}  // namespace platform
