// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {

// Does on threads of their own what the window must have before it can
// paint but that does not need the main thread, while the main thread sets
// the application up, connects to the display (mostly waiting for the
// display server) and builds the window:
// - the toolkit's X11 display plugin and the libraries it brings, loaded
//   while the main thread makes the application object: loading them is the
//   larger part of that object's own work before it can talk to the display;
// - the system's font configuration: every configuration file and font
//   cache of the system, several milliseconds, needed by the first text;
// - the program's icon, decoded from its pictures;
// - the connection to the session bus, which the toolkit's accessibility
//   support opens, and waits for, as soon as the window's list is made.
// The toolkit finds each of them ready when it comes to need it; what is not
// ready yet it finishes itself, as it would without this.
class StartupWarmUp {
public:
    // Starts loading the display plugin and reading the font configuration:
    // call with the program's command line before the application object is
    // made.
    StartupWarmUp(int argc, char* argv[]);
    // Waits for the threads to end.
    ~StartupWarmUp() { finish(); }
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Call once the application object exists and before the first text is
    // shown: waits for the plugin and the font configuration, starts the icon
    // and the bus connection.
    void applicationReady();
    // Waits for the threads to end: call before the application object
    // goes, since the bus connection belongs to it.
    void finish();

private:
    std::thread m_display;
    std::thread m_fonts;
    std::thread m_bus;
};

// The file of the toolkit's X11 display plugin in `pluginFolder` when the
// command line (without the program's name) and the environment (a variable's
// value, empty when unset) leave no doubt that the toolkit will load it;
// empty when it may load another one: another platform is asked for, the
// session is a Wayland one, there is no X display, or plugins may come from
// another folder.
std::string x11DisplayPluginToPreload(const std::vector<std::string>& arguments,
                                      const std::function<std::string(const char*)>& environment,
                                      const std::string& pluginFolder);

} // namespace quorvel
