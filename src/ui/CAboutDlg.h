// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/CDialog.h"

namespace quorvel {

// Names the program and its version and shows the directory it works in,
// where the data and layout files are read from, and the settings file.
class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 100;
    static constexpr int kDirectoryId = 1068;
    static constexpr int kSettingsFileId = 1069;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // The current working directory; empty when it cannot be determined.
    void setDirectory(const QString& directory) { m_directory = directory; }
    // The profile file the settings are kept in.
    void setSettingsFile(const QString& settingsFile) { m_settingsFile = settingsFile; }

    static QString currentDirectory();

protected:
    bool onInitDialog() override;

private:
    QString m_directory;
    QString m_settingsFile;
};

} // namespace quorvel
