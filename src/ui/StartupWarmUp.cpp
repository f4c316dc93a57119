#include "ui/StartupWarmUp.h"

#include "ui/ProgramIcon.h"

#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

namespace quorvel {

namespace {

// Without a thread to be had, the work is done where first needed.
template <class Work>
std::thread startThread(Work work)
{
    try {
        return std::thread(std::move(work));
    } catch (...) {
        return std::thread();
    }
}

void join(std::thread& thread)
{
    if (thread.joinable())
        thread.join();
}

} // namespace

StartupWarmUp::StartupWarmUp() : m_fonts(startThread([] { FcInit(); })) {}

void StartupWarmUp::finish()
{
    join(m_fonts);
    join(m_bus);
}

void StartupWarmUp::applicationReady()
{
    join(m_fonts);
    if (!m_bus.joinable())
        m_bus = startThread([] {
            programIconImages();
            QDBusConnection::sessionBus();
        });
}

} // namespace quorvel
