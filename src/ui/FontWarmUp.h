#pragma once

#include <thread>

namespace quorvel {

// Reads the system's font configuration on a thread of its own while the
// program connects to the display. A window with text cannot paint before
// that configuration is read (every configuration file and font cache of
// the system: several milliseconds), and the connection spends most of its
// time waiting for the display server: side by side, the window's first
// paint comes that much sooner. The toolkit finds the configuration read
// when it first needs a font; had the thread not done it, the toolkit would
// read it itself.
class FontWarmUp {
public:
    FontWarmUp();
    // Waits for the reading to end.
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits for the reading to end; call before the first text is shown.
    void finish();

private:
    std::thread m_thread;
};

} // namespace quorvel
