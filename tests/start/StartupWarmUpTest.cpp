// SPDX-License-Identifier: GPL-3.0-or-later
#include "start/StartupWarmUp.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// The plugin folder given to the function; the expected preload is platforms/libqxcb.so inside it.
constexpr const char* kFolder = "/usr/lib/qt6/plugins";
const std::string kX11Plugin = std::string(kFolder) + "/platforms/libqxcb.so";

struct PluginCase {
    const char* what;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    bool preloads;
};

class DisplayPluginChoice : public testing::TestWithParam<PluginCase> {};

TEST_P(DisplayPluginChoice, PreloadsTheX11PluginOnlyWhenTheToolkitWillTakeIt)
{
    const PluginCase& c = GetParam();
    // A name missing from the case reads as an empty string, so absent and empty look the same to
    // the function.
    const auto environment = [&c](const char* name) {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? std::string() : found->second;
    };
    // An empty string means nothing is to be preloaded.
    EXPECT_EQ(x11DisplayPluginToPreload(c.arguments, environment, kFolder), c.preloads ? kX11Plugin : std::string())
        << c.what;
}

// An X11 desktop: a display and an x11 session type, with no platform asked for.
const std::map<std::string, std::string> kX11Desktop{{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}};

// These cases expect a preload when -platform or --platform names xcb. They also expect one when
// the first entry of QT_QPA_PLATFORM is xcb, with options after a colon ignored, even in a Wayland
// session. Otherwise an X11 desktop with no Wayland display needs no QT_QPA_PLATFORM at all. A
// platform on the command line outranks the environment, and a bare trailing -platform falls back
// to the environment. "xcbx" does not match. Any other plugin folder, from the environment or the
// command line, means no preload. Cases are named by index because their descriptions hold spaces.
INSTANTIATE_TEST_SUITE_P(
    StartupWarmUp, DisplayPluginChoice,
    testing::Values(
        PluginCase{"an X11 desktop, nothing asked for", {}, kX11Desktop, true},
        PluginCase{"a data folder on the command line", {"/home/secretary/congregation"}, kX11Desktop, true},
        PluginCase{"X11 asked for in the environment", {}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb"}}, true},
        PluginCase{"X11 first in a list, with options", {}, {{"QT_QPA_PLATFORM", "xcb:nomitshm;wayland"}}, true},
        PluginCase{"X11 asked for in a Wayland session",
                   {},
                   {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}},
                   true},
        PluginCase{"X11 asked for on the command line", {"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        PluginCase{"the command line with two dashes", {"--platform", "xcb"}, {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        PluginCase{"the tests' platform", {}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, false},
        PluginCase{"Wayland first in a list", {}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland;xcb"}}, false},
        PluginCase{"a name that only begins like it", {}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcbx"}}, false},
        PluginCase{"another platform on the command line", {"-platform", "offscreen"}, kX11Desktop, false},
        PluginCase{
            "-platform as the last word", {"-platform"}, {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, false},
        PluginCase{"a Wayland session", {}, {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}}, false},
        PluginCase{"a Wayland display", {}, {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
        PluginCase{"no display at all", {}, {}, false},
        PluginCase{
            "plugins from another folder", {}, {{"DISPLAY", ":0"}, {"QT_PLUGIN_PATH", "/opt/qt/plugins"}}, false},
        PluginCase{"display plugins from another folder",
                   {},
                   {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM_PLUGIN_PATH", "/opt/p"}},
                   false},
        PluginCase{"a plugin folder on the command line", {"-platformpluginpath", "/opt/p"}, kX11Desktop, false}),
    [](const testing::TestParamInfo<PluginCase>& row) { return "case" + std::to_string(row.index); });

// Even on an X11 desktop an empty plugin folder gives an empty result; the lambda answers ":0" for
// DISPLAY and empty for everything else.
TEST(StartupWarmUp, NoPluginFolderMeansNothingToLoad)
{
    const auto x11Desktop = [](const char* name) { return std::string(name) == "DISPLAY" ? ":0" : ""; };
    EXPECT_EQ(x11DisplayPluginToPreload({}, x11Desktop, kFolder), kX11Plugin);
    EXPECT_EQ(x11DisplayPluginToPreload({}, x11Desktop, ""), "");
}

} // namespace
} // namespace quorvel
