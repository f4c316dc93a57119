// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {

// The name the desktop knows the program by: its desktop entry, its
// AppStream id, the Wayland app id and the X11 window class.
inline constexpr const char* kDesktopAppId = "org.quorvel.Quorvel";
// The application name: the X11 window class (the desktop entry's
// StartupWMClass) and the name screen readers give the program.
inline constexpr const char* kWindowClass = "Quorvel";

// Answers --help/-h and --version on `out` before the toolkit starts, so
// that they work without a display. Returns the exit code when the command
// line asked for one of them; nothing when the program should go on.
std::optional<int> answerBeforeToolkit(const std::vector<std::string>& arguments, std::ostream& out);

// Tells the toolkit the names the desktop matches the window with its
// launcher by; call once the application object exists, before any window.
void identifyToDesktop();

} // namespace quorvel
