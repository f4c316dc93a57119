#pragma once

#include <thread>

namespace quorvel {

// Does on threads of their own what the window must have before it can
// paint but that does not need the main thread, while the main thread
// connects to the display (mostly waiting for the display server) and
// builds the window:
// - the system's font configuration: every configuration file and font
//   cache of the system, several milliseconds, needed by the first text;
// - the program's icon, decoded from its pictures;
// - the connection to the session bus, which the toolkit's accessibility
//   support opens, and waits for, as soon as the window's list is made.
// The toolkit finds each of them ready when it comes to need it; what is not
// ready yet it finishes itself, as it would without this.
class StartupWarmUp {
public:
    // Starts reading the font configuration: call before the application
    // object is made.
    StartupWarmUp();
    // Waits for both threads to end.
    ~StartupWarmUp() { finish(); }
    StartupWarmUp(const StartupWarmUp&) = delete;
    StartupWarmUp& operator=(const StartupWarmUp&) = delete;

    // Call once the application object exists and before the first text is
    // shown: waits for the font configuration, starts the icon and the bus
    // connection.
    void applicationReady();
    // Waits for both threads to end: call before the application object
    // goes, since the bus connection belongs to it.
    void finish();

private:
    std::thread m_fonts;
    std::thread m_bus;
};

} // namespace quorvel
