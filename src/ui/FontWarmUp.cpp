#include "ui/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace quorvel {

FontWarmUp::FontWarmUp()
{
    try {
        m_thread = std::thread([] { FcInit(); });
    } catch (...) {
        // No thread to be had: the toolkit reads the configuration itself.
    }
}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::finish()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace quorvel
