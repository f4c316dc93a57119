// SPDX-License-Identifier: GPL-3.0-or-later
#include "start/StartupWarmUp.h"

#include "toolkit/ProgramIcon.h"

#include <QDBusConnection>
#include <QFile>
#include <QLibraryInfo>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <dlfcn.h>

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

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// "xcb", "xcb:option=1" or "xcb;wayland": the toolkit tries the platforms of
// the list in turn, each name before its options.
bool namesX11First(const std::string& platforms)
{
    const std::string first = platforms.substr(0, platforms.find(';'));
    return first.substr(0, first.find(':')) == "xcb";
}

} // namespace

std::string x11DisplayPluginToPreload(const std::vector<std::string>& arguments,
                                      const std::function<std::string(const char*)>& environment,
                                      const std::string& pluginFolder)
{
    if (pluginFolder.empty() || !environment("QT_PLUGIN_PATH").empty()
        || !environment("QT_QPA_PLATFORM_PLUGIN_PATH").empty())
        return {};
    std::string requested = environment("QT_QPA_PLATFORM");
    bool askedOnCommandLine = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // The toolkit reads its options with one dash or two.
        std::string option = arguments[i];
        if (option.rfind("--", 0) == 0)
            option.erase(0, 1);
        if (option == "-platformpluginpath")
            return {};
        if (option == "-platform" && i + 1 < arguments.size()) {
            requested = arguments[++i];
            askedOnCommandLine = true;
        }
    }
    if (askedOnCommandLine || !requested.empty()) {
        if (!namesX11First(requested))
            return {};
    } else if (environment("DISPLAY").empty() || !environment("WAYLAND_DISPLAY").empty()
               || environment("XDG_SESSION_TYPE") == "wayland") {
        // Left to itself the toolkit prefers Wayland in a Wayland session.
        return {};
    }
    return pluginFolder + "/platforms/libqxcb.so";
}

StartupWarmUp::StartupWarmUp(int argc, char* argv[])
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc && argv; ++i)
        if (argv[i])
            arguments.emplace_back(argv[i]);
    const std::string plugin = x11DisplayPluginToPreload(
        arguments, environmentValue, QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath)).toStdString());
    // Loaded the way the toolkit loads its plugins, so that its own load
    // finds this one, and kept for the life of the program as the toolkit
    // keeps its display plugin.
    if (!plugin.empty())
        m_display = startThread([plugin] { ::dlopen(plugin.c_str(), RTLD_LAZY); });
    m_fonts = startThread([] { FcInit(); });
}

void StartupWarmUp::finish()
{
    join(m_display);
    join(m_fonts);
    join(m_bus);
}

void StartupWarmUp::applicationReady()
{
    join(m_display);
    join(m_fonts);
    if (!m_bus.joinable())
        m_bus = startThread([] {
            programIconImages();
            QDBusConnection::sessionBus();
        });
}

} // namespace quorvel
