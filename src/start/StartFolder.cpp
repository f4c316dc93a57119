#include "start/StartFolder.h"

#include "app/DataFolder.h"

#include <QFileDialog>

#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: quorvel [DATA-FOLDER]\n";

fs::path toPath(const QString& text) { return fs::path(text.toLocal8Bit().toStdString()); }

std::optional<fs::path> askForFolder(const fs::path& start)
{
    const QString chosen = QFileDialog::getExistingDirectory(
        nullptr, QStringLiteral("Dossier des données de l'assemblée"),
        QString::fromLocal8Bit(start.string().c_str()), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return std::nullopt;
    return toPath(chosen);
}

} // namespace

std::optional<int> enterDataFolder(const QStringList& arguments, const ProfileLocation& profile)
{
    std::vector<std::string> words;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            std::cout << kUsage;
            return 0;
        }
        words.push_back(argument.toLocal8Bit().toStdString());
    }

    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    DataFolderChoice choice = chooseDataFolder(words, ec ? fs::path() : here, rememberedDataFolder(profile));
    if (choice.kind == DataFolderChoice::Kind::Wrong) {
        std::cerr << "quorvel: " << choice.message << '\n' << kUsage;
        return 2;
    }
    if (choice.kind == DataFolderChoice::Kind::Ask) {
        // Without a folder the window would read nothing and leave its
        // layout file wherever it was started: a cancel ends the program.
        const auto picked = askForFolder(choice.folder);
        if (!picked)
            return 0;
        choice.folder = *picked;
    }
    fs::current_path(choice.folder, ec);
    if (ec) {
        std::cerr << "quorvel: cannot open the folder " << choice.folder.string() << ": " << ec.message() << '\n';
        return 2;
    }
    if (choice.remember)
        rememberDataFolder(profile.path, fs::current_path(ec));
    return std::nullopt;
}

} // namespace quorvel
