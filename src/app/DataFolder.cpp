// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DataFolder.h"

#include "app/IniFile.h"

#include <system_error>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A section that no setting uses; earlier versions kept it in the profile,
// where it is still read when the state file has none.
constexpr const char* kSection = "Data Folder";
constexpr const char* kKey = "Last";

} // namespace

bool holdsCongregation(const fs::path& folder)
{
    std::error_code ec;
    return !folder.empty() && fs::exists(folder / kCongregationMarker, ec);
}

DataFolderChoice chooseDataFolder(const std::vector<std::string>& arguments, const fs::path& workingDirectory,
                                  const fs::path& remembered)
{
    DataFolderChoice choice;
    std::error_code ec;
    if (!arguments.empty()) {
        if (arguments.size() > 1) {
            choice.kind = DataFolderChoice::Kind::Wrong;
            choice.message = "one data folder at most";
            return choice;
        }
        fs::path folder = arguments.front();
        if (folder.is_relative())
            folder = workingDirectory / folder;
        folder = folder.lexically_normal();
        if (!fs::is_directory(folder, ec)) {
            choice.kind = DataFolderChoice::Kind::Wrong;
            choice.message = "no such folder: " + arguments.front();
            return choice;
        }
        choice.folder = folder;
        // Opened as asked, but a folder without the data must not take
        // the place of the congregation remembered.
        choice.remember = holdsCongregation(folder);
        return choice;
    }
    if (holdsCongregation(workingDirectory)) {
        choice.folder = workingDirectory;
        return choice;
    }
    if (holdsCongregation(remembered)) {
        choice.folder = remembered;
        return choice;
    }
    choice.kind = DataFolderChoice::Kind::Ask;
    if (!remembered.empty() && fs::is_directory(remembered, ec))
        choice.folder = remembered;
    choice.remember = true;
    return choice;
}

fs::path rememberedDataFolder(const ProfileLocation& profile)
{
    if (!profile.state.empty()) {
        const IniFile state = IniFile::load(profile.state);
        if (state.contains(kSection, kKey))
            return state.readString(kSection, kKey, "");
    }
    const IniFile own = IniFile::load(profile.path);
    if (own.contains(kSection, kKey))
        return own.readString(kSection, kKey, "");
    if (profile.defaults.empty())
        return {};
    return IniFile::load(profile.defaults).readString(kSection, kKey, "");
}

bool rememberDataFolder(const fs::path& statePath, const fs::path& folder)
{
    const std::string text = folder.string();
    // A name with a line break cannot be kept on one line of the file.
    if (statePath.empty() || text.empty() || text.find_first_of("\r\n") != std::string::npos)
        return false;
    if (!holdsCongregation(folder))
        return false;
    IniFile ini = IniFile::load(statePath);
    if (ini.contains(kSection, kKey) && ini.readString(kSection, kKey, "") == text)
        return true;
    ini.writeString(kSection, kKey, text);
    return makeProfileFolder(statePath) && ini.save(statePath);
}

} // namespace quorvel
