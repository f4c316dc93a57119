// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/CardLayout.h"
#include "print/qt/CardPrinter.h"
#include "toolkit/CDialog.h"
#include "ui/OptionsHandOver.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quorvel {

class CLayoutDetailsDlg;

// The settings that shape the printed card: margins, date format, card
// version, the top and height of the monthly figures, the printer. It
// works on copies; the caller reads them back after OK.
class COptionsDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 130;

    enum ControlId : int {
        IdPrinter = 1012,
        IdTopMargin = 1014,
        IdFirstDateFormat = 1015, // date format f is radio button 1015 + f
        IdLastDateFormat = 1018,
        IdLeftMargin = 1019,
        IdTopSpin = 1057,
        IdHeightSpin = 1058,
        IdReset = 1061,
        IdDetails = 1062,
        IdCardVersion = 1067,
        IdFirstNameSort = 1082, // only in the portuguese profile, added by the dialog
    };

    // Steps of the spin buttons, in hundredths of an inch. The height's
    // display goes further than its button's own range.
    static constexpr int kTopLower = 100, kTopUpper = 150;
    static constexpr int kHeightLower = 150, kHeightUpper = 220, kHeightSpinTop = 200;

    explicit COptionsDlg(QWidget* parent = nullptr);
    ~COptionsDlg() override;

    // Where the layout files of the card versions lie (empty: the current
    // working directory).
    void setDataDirectory(const std::filesystem::path& directory) { m_dataDirectory = directory; }

    // The printer the window prints on. The printer set-up changes it
    // directly, whatever button later closes this dialog; without one the
    // dialog sets up a printer of its own.
    void setPrinter(CardPrinter* printer) { m_printer = printer; }
    // Opens the printer set-up on a printer configuration; default: the
    // platform's print dialog in its set-up form.
    using PrinterSetup = CardPrinter::Setup;
    void setPrinterSetup(PrinterSetup printerSetup) { m_printerSetup = std::move(printerSetup); }
    // Runs the layout details dialog; default: modally. Tests may drive it.
    using DetailsRunner = std::function<int(CLayoutDetailsDlg& details)>;
    void setDetailsRunner(DetailsRunner runDetails) { m_runDetails = std::move(runDetails); }

    // The values as the dialog holds them now.
    int cardVersion() const { return m_cardVersion; }
    const std::string& topMargin() const { return m_topMargin; }
    const std::string& leftMargin() const { return m_leftMargin; }
    const CardLayout& layout() const { return m_layout; } // the working copy

    // Copies the window's values in and, after OK, out again.
    void setValues(const OptionsValues& values);
    void getValues(OptionsValues& values) const;

    // "1.32" from 132, three characters right-aligned around a point.
    static std::string hundredthsText(int hundredths);

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onClicked(int id) override;
    void onEditKillFocus(int id) override;
    void onListSelChange(int id) override;
    int onSpinStep(int id, int step) override;

private:
    void refreshSpinDisplays();
    void showSpinValue(int spinId, LayoutSlot slot);
    void validateMargin(int fieldId);
    void changeCardVersion();
    void openDetails();
    void openPrinterSetup();

    int m_dateFormat = 0;
    int m_cardVersion = 0;
    bool m_firstNameSort = false;
    bool m_showFirstNameSort = false;
    std::string m_topMargin;
    std::string m_leftMargin;
    bool m_fullCard = false;
    CardLayout m_layout;
    std::filesystem::path m_dataDirectory;
    CardPrinter* m_printer = nullptr;
    PrinterSetup m_printerSetup;
    DetailsRunner m_runDetails;
    CardPrinter m_ownPrinter;
};

// The window's default Options runner: the dialog on the window's copies,
// the layout files in `dataDirectory`, and the printer set-up acting on
// `printer` however the dialog ends.
int runOptionsDialog(OptionsValues& values, const std::filesystem::path& dataDirectory, CardPrinter& printer,
                     const COptionsDlg::PrinterSetup& printerSetup = {}, QWidget* parent = nullptr);

} // namespace quorvel
