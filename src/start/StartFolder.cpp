// SPDX-License-Identifier: GPL-3.0-or-later
#include "start/StartFolder.h"

#include "app/DataFolder.h"

#include <QFileDialog>
#include <QMessageBox>

#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Printed on the error stream after the message of a rejected command line, just before the exit
// code 2.
constexpr const char* kUsage = "usage: quorvel [DATA-FOLDER]\n";

// Paths and texts cross through the local 8-bit encoding in both directions, so a folder name
// round-trips as the system's locale spells it.
fs::path toPath(const QString& text) { return fs::path(text.toLocal8Bit().toStdString()); }
QString fromPath(const fs::path& path) { return QString::fromLocal8Bit(path.string().c_str()); }

} // namespace

FolderQuestions standardFolderQuestions()
{
    FolderQuestions questions;
    // The dialog gives an empty string when the user cancels, which becomes nothing, so the caller
    // ends the program.
    questions.pickFolder = [](const fs::path& start) -> std::optional<fs::path> {
        const QString chosen = QFileDialog::getExistingDirectory(
            nullptr, QStringLiteral("Dossier des données de l'assemblée"), fromPath(start), QFileDialog::ShowDirsOnly);
        if (chosen.isEmpty())
            return std::nullopt;
        return toPath(chosen);
    };
    // The message box is modal: the call returns once the user dismisses it, and the caller then
    // opens the folder dialog again.
    questions.notACongregation = [](const fs::path& picked) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel"),
                        QStringLiteral("Le dossier « %1 » ne contient pas les données de l'assemblée : le "
                                       "fichier %2 n'y est pas.\n\nChoisissez le dossier où le programme de "
                                       "l'assemblée enregistre ses fichiers.")
                            .arg(fromPath(picked), QString::fromLatin1(kCongregationMarker)),
                        QMessageBox::Ok);
        box.exec();
    };
    return questions;
}

std::optional<int> enterDataFolder(const QStringList& arguments, const ProfileLocation& profile,
                                   const FolderQuestions& questions)
{
    std::vector<std::string> words;
    // Only a "--" seen before any word is dropped: ["--", "/data"] gives ["/data"], while ["--",
    // "--"] keeps the second "--" as a word.
    for (const QString& argument : arguments) {
        // "--" only marks the end of the options (help and version are
        // answered before the toolkit starts).
        if (argument == QLatin1String("--") && words.empty())
            continue;
        words.push_back(argument.toLocal8Bit().toStdString());
    }

    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    // When the working directory cannot be read, an empty path is passed so it is not offered as a
    // choice.
    DataFolderChoice choice = chooseDataFolder(words, ec ? fs::path() : here, rememberedDataFolder(profile));
    if (choice.kind == DataFolderChoice::Kind::Wrong) {
        std::cerr << "quorvel: " << choice.message << '\n' << kUsage;
        return 2;
    }
    if (choice.kind == DataFolderChoice::Kind::Ask) {
        // Without a folder the window would read nothing and leave its
        // layout file wherever it was started: a cancel ends the program.
        fs::path start = choice.folder;
        // Repeats until the user picks a folder holding a congregation or cancels; each new dialog
        // opens in the folder last refused.
        for (;;) {
            const auto picked = questions.pickFolder(start);
            if (!picked)
                return 0;
            if (holdsCongregation(*picked)) {
                choice.folder = *picked;
                break;
            }
            questions.notACongregation(*picked);
            start = *picked;
        }
    }
    // Entering the folder is what the rest of the program relies on; failing here ends the program
    // with 2, like a bad command line.
    fs::current_path(choice.folder, ec);
    if (ec) {
        std::cerr << "quorvel: cannot open the folder " << choice.folder.string() << ": " << ec.message() << '\n';
        return 2;
    }
    // The folder is read back from the working directory, so what is remembered is the absolute
    // path the system reports.
    if (choice.remember)
        rememberDataFolder(profile.state, fs::current_path(ec));
    return std::nullopt;
}

} // namespace quorvel
