// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace quorvel {

// The card stock assistant. Step 1 prints the calibration sheet on the
// window's printer; step 2 takes the numbers read on its scales (in
// millimetres) and shows the top and left margins before and after. OK
// hands the corrected margins back, in the form "Options" stores; a
// correction the margins cannot hold is explained and nothing is handed back.
class CCalibrationDlg : public QDialog {
    Q_OBJECT
public:
    // Prints the sheet with the margins in use; returns what to tell the user
    // (empty when the printing failed and has said so itself).
    using PrintSheet = std::function<QString()>;

    CCalibrationDlg(std::string topMargin, std::string leftMargin, PrintSheet printSheet, QWidget* parent = nullptr);

    // The reading typed for a scale 'A' to 'D', in tenths of a millimetre.
    int readingTenths(char letter) const;
    QDoubleSpinBox* readingBox(char letter) const;
    QPushButton* printButton() const { return m_print; }
    QDialogButtonBox* buttons() const { return m_buttons; }
    QLabel* status() const { return m_status; }
    QLabel* marginShown(bool top, bool after) const;

    // The margins after OK, normalised; until then those given.
    const std::string& topMargin() const { return m_top; }
    const std::string& leftMargin() const { return m_left; }

    void accept() override;

private:
    struct Correction {
        std::optional<std::string> top;
        std::optional<std::string> left;
        int topHundredths = 0; // what the readings ask for, in range or not
        int leftHundredths = 0;
    };
    Correction correction() const;
    void updateShown();
    void printSheet();

    std::string m_top;
    std::string m_left;
    PrintSheet m_printSheet;
    std::array<QDoubleSpinBox*, 4> m_readings{};
    std::array<QLabel*, 4> m_inches{};
    QPushButton* m_print = nullptr;
    QLabel* m_status = nullptr;
    std::array<QLabel*, 4> m_margins{}; // top before, top after, left before, left after
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace quorvel
