#pragma once

// Names of the window classes the backend registers.
namespace win32 {

inline constexpr wchar_t TOP_LEVEL_CLASS[] = L"MotrelleWindow";
inline constexpr wchar_t FRAME_CLASS[] = L"MotrelleFrame";
inline constexpr wchar_t HIDDEN_CLASS[] = L"MotrelleInvoke";

}  // namespace win32
