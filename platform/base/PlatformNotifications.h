#pragma once

// Names of the notifications the platform itself posts on the default centre, and the keys of
// their user info. The texts are this platform's own; code compares the constants, never texts.
namespace base::notifications {

// Application life cycle; object: none.
inline constexpr char const applicationDidBecomeActive[] = "ApplicationDidBecomeActive";
inline constexpr char const applicationWillResignActive[] = "ApplicationWillResignActive";
inline constexpr char const applicationWillEnterForeground[] = "ApplicationWillEnterForeground";
inline constexpr char const applicationDidEnterBackground[] = "ApplicationDidEnterBackground";
inline constexpr char const applicationDidReceiveMemoryWarning[] = "ApplicationDidReceiveMemoryWarning";

// The device was turned; object: none.
inline constexpr char const deviceOrientationDidChange[] = "DeviceOrientationDidChange";

// A reachability notifier's status changed; object: the notifier.
inline constexpr char const reachabilityDidChange[] = "ReachabilityDidChange";

// The keyboard; object: none; user info: keyboardAnimationDurationKey (seconds, double) and
// keyboardEndFrameKey (the keyboard's final frame in screen coordinates).
inline constexpr char const keyboardWillShow[] = "KeyboardWillShow";
inline constexpr char const keyboardWillHide[] = "KeyboardWillHide";
inline constexpr char const keyboardDidHide[] = "KeyboardDidHide";
inline constexpr char const keyboardAnimationDurationKey[] = "animationDuration";
inline constexpr char const keyboardEndFrameKey[] = "endFrame";

// Text typed or replaced; object: the text field or text view.
inline constexpr char const textFieldTextDidChange[] = "TextFieldTextDidChange";
inline constexpr char const textViewTextDidChange[] = "TextViewTextDidChange";

} // namespace base::notifications
