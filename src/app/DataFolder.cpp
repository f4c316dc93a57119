#include "app/DataFolder.h"

#include "app/IniFile.h"

#include <system_error>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The settings of the original program keep their sections; the folder gets
// one that no older profile has.
constexpr const char* kSection = "Data Folder";
constexpr const char* kKey = "Last";

// The file the congregation-records program always writes: a folder that
// holds it is a congregation's folder.
constexpr const char* kPublisherFile = "tdat9.bin";

bool holdsCongregation(const fs::path& folder)
{
    std::error_code ec;
    return !folder.empty() && fs::exists(folder / kPublisherFile, ec);
}

} // namespace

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
        choice.remember = true;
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
    const IniFile own = IniFile::load(profile.path);
    if (own.contains(kSection, kKey))
        return own.readString(kSection, kKey, "");
    if (profile.defaults.empty())
        return {};
    return IniFile::load(profile.defaults).readString(kSection, kKey, "");
}

bool rememberDataFolder(const fs::path& profilePath, const fs::path& folder)
{
    const std::string text = folder.string();
    // A name with a line break cannot be kept on one line of the profile.
    if (text.empty() || text.find_first_of("\r\n") != std::string::npos)
        return false;
    IniFile ini = IniFile::load(profilePath);
    if (ini.contains(kSection, kKey) && ini.readString(kSection, kKey, "") == text)
        return true;
    ini.writeString(kSection, kKey, text);
    return makeProfileFolder(profilePath) && ini.save(profilePath);
}

} // namespace quorvel
