// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CAboutDlg.h"

#include <filesystem>
#include <system_error>

namespace quorvel {

// Builds the dialog from template kTemplateId; the two text controls stay unfilled until
// onInitDialog runs.
CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(kTemplateId, parent) {}

QString CAboutDlg::currentDirectory()
{
    // The error_code overload of current_path reports failure through `error` instead of throwing,
    // so a failure yields an empty string.
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error)
        return {};
    return QString::fromStdString(here.string());
}

bool CAboutDlg::onInitDialog()
{
    // The texts come from setDirectory and setSettingsFile, so those must be called before the
    // dialog initialises.
    setControlText(kDirectoryId, m_directory);
    setControlText(kSettingsFileId, m_settingsFile);
    return true;
}

} // namespace quorvel
