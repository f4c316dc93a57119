// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppSettings.h"

#include "app/IniFile.h"
#include "app/ProfileLocation.h"
#include "app/StringTable.h"

#include <algorithm>
#include <string_view>
#include <system_error>
#include <utility>

namespace quorvel {
namespace {

constexpr const char* kFormat = "Format";
constexpr const char* kMargins = "Margins";
constexpr const char* kDataLocation = "Data Location";
constexpr const char* kFirstNameSort = "FN Sort";

// The settings hold byte-sized values: a stored 257 acts as 1.
int lowByte(int value) { return value & 0xFF; }

// The user's profile, with a second profile that answers for every key
// the first one lacks.
class LayeredProfile {
public:
    LayeredProfile(IniFile own, IniFile defaults) : m_own(std::move(own)), m_defaults(std::move(defaults)) {}

    int readInt(std::string_view section, std::string_view key, int fallback) const
    {
        return pick(section, key).readInt(section, key, fallback);
    }
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const
    {
        return pick(section, key).readString(section, key, fallback);
    }

private:
    const IniFile& pick(std::string_view section, std::string_view key) const
    {
        return m_own.contains(section, key) ? m_own : m_defaults;
    }

    IniFile m_own;
    IniFile m_defaults;
};

} // namespace

AppSettings readSettings(const std::filesystem::path& iniPath, const LanguageProfile& language)
{
    return readSettings(iniPath, {}, language);
}

AppSettings readSettings(const std::filesystem::path& iniPath, const std::filesystem::path& defaultsPath,
                         const LanguageProfile& language)
{
    const LayeredProfile ini(IniFile::load(iniPath), defaultsPath.empty() ? IniFile() : IniFile::load(defaultsPath));
    AppSettings s;

    s.firstNameSort = language.isPortuguese() ? lowByte(ini.readInt(kFirstNameSort, "Enabled", 1)) : 0;
    s.dateFormat = lowByte(ini.readInt(kFormat, "Alt Date Format", 0));
    s.lastNameFirst = lowByte(ini.readInt(kFormat, "Last Name First", 0));
    s.cardVersion = lowByte(ini.readInt(kFormat, "Card Version", 0));
    // String 146 is the number of card versions this build offers.
    if (s.cardVersion + 1 > loadStringNumber(CardVersionCount))
        s.cardVersion = 0;
    // Margins are checked only when the user edits them.
    s.topMargin = ini.readString(kMargins, "Top", "0.00");
    s.leftMargin = ini.readString(kMargins, "Left", "0.20");
    // The data always lies in the working directory; the stored drive is not used.
    s.dataDrive = 0;
    return s;
}

bool profileIsEightBitText(const std::filesystem::path& iniPath) { return IniFile::load(iniPath).isEightBitText(); }

bool saveSettings(const std::filesystem::path& iniPath, const AppSettings& settings, const LanguageProfile& language)
{
    // Start from the file as it is, so that whatever else it holds survives.
    IniFile ini = IniFile::load(iniPath);
    ini.writeInt(kFormat, "Alt Date Format", settings.dateFormat);
    ini.writeInt(kFormat, "Last Name First", settings.lastNameFirst);
    ini.writeInt(kFormat, "Card Version", settings.cardVersion);
    ini.writeString(kMargins, "Top", settings.topMargin);
    ini.writeString(kMargins, "Left", settings.leftMargin);
    ini.writeInt(kDataLocation, "Drive", 0);
    if (language.isPortuguese())
        ini.writeInt(kFirstNameSort, "Enabled", settings.firstNameSort);
    // A per-user profile may be the first file in its folder.
    if (!makeProfileFolder(iniPath))
        return false;
    return ini.save(iniPath);
}

std::filesystem::path profileFileName(const std::filesystem::path& programPath)
{
    std::string path = programPath.string();
    const auto isExe = [&] {
        if (path.size() < 4)
            return false;
        std::string tail = path.substr(path.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
        return tail == ".exe";
    };
    // Only a real ".exe" loses its last four characters. Programs here have no
    // extension, and cutting four characters off "/usr/bin/quorvel" would name
    // an unrelated file ("/usr/bin/quo.INI"), so any other path keeps its name.
    if (isExe())
        path.resize(path.size() - 4);
    return path + ".INI";
}

std::filesystem::path runningProgramPath(const char* argv0)
{
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self;
    if (argv0 && *argv0) {
        auto absolute = std::filesystem::absolute(argv0, ec);
        return ec ? std::filesystem::path(argv0) : absolute;
    }
    // Nothing names the program: the profile becomes quorvel.INI in the
    // working directory.
    return "quorvel";
}

} // namespace quorvel
