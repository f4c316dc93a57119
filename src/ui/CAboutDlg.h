#pragma once

#include "ui/CDialog.h"

namespace quorvel {

// Names the program and its version and shows the directory it works in,
// where the data and layout files are read from.
class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int templateId = 100;
    static constexpr int directoryId = 1068;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // The current working directory; empty when it cannot be determined.
    QString directory;

    static QString currentDirectory();

protected:
    bool onInitDialog() override;
};

} // namespace quorvel
