// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"
#include "print/DrawingSurface.h"
#include "print/qt/CardPrinter.h"
#include "session/CardSession.h"
#include "toolkit/CDialog.h"
#include "ui/COptionsDlg.h"
#include "ui/CardListCommands.h"
#include "ui/CardListDialogs.h"
#include "ui/OptionsHandOver.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPrinter;

namespace quorvel {

class CTypeAheadListBox;
class CHeaderPreview;
class CBodyPreview;
class CLayoutViewDlg;

// What the window takes from outside instead of reaching for it itself, so
// that tests can fix the date, the folders and the dialogs it opens.
struct PublisherCardConfig {
    std::filesystem::path dataDirectory;     // congregation and layout files; empty: current directory
    std::filesystem::path profilePath;       // the settings file; empty: beside the program
    std::filesystem::path profileDefaults;   // read for the keys profilePath lacks; empty: none
    int year = 0;                            // today; 0: from the clock
    int month = 0;                           // 1 = January
    std::optional<std::string> languageCode; // default: the string table's code word
    // Asks for the data password; returns whether it was typed right.
    // Default: the password prompt.
    std::function<bool(const std::string& storedPassword, const char* codePage)> askPassword;
    // Default: the Options dialog, modal, with the layout files in
    // dataDirectory.
    OptionsRunner runOptions;
    // The printer set-up opened from the Options dialog; default: the
    // platform's print dialog. What it confirms is the window's printer for
    // the rest of the run.
    COptionsDlg::PrinterSetup printerSetup;
    // Opens the about box; default: the about dialog, modal.
    std::function<void()> showAbout;
    // Runs the visual layout view, set up on the window's layout and card;
    // returns QDialog::Accepted to take its layout. Default: modal.
    std::function<int(CLayoutViewDlg& view)> runLayoutView;
    // Prints into this PDF file instead of the current printer when set.
    QString printToPdf;
    // The dialogs of the preview, list printing and PDF saving; those left
    // empty are the real ones.
    CardListDialogs listDialogs;
};

// The program's main window: the publisher list with its filter, the two
// previews, the check boxes that choose what a card shows, and printing.
class CPublisherCardDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 102;

    enum ControlId : int {
        IdPrint = 1,
        IdClose = 2,
        IdBodyPreview = 129,
        IdList = 1000,
        IdHeaderPreview = 1006,
        IdLastNameFirst = 1007,
        IdFullName = 1010,
        IdOptions = 1014,
        IdFirstMonth = 1015, // September; 1015 + i for row i
        IdLastMonth = 1026,  // August
        IdPreviousYear = 1027,
        IdTotals = 1028,
        IdFilter = 1029,
        IdPrintHeader = 1030,
        IdSexMark = 1031,
        IdFullCard = 1032,
    };
    static constexpr int kAboutCommand = 16;
    // The list commands of the context menu, beside the about entry.
    static constexpr int kPreviewCommand = 48;
    static constexpr int kPrintListCommand = 64;
    static constexpr int kSavePdfCommand = 80;
    static constexpr int kCalibrateCommand = 96;
    static constexpr int kLayoutViewCommand = 112;
    // The resolution of the PDF files the window writes, as the exporter's.
    static constexpr int kPdfResolution = 600;

    explicit CPublisherCardDlg(PublisherCardConfig config = {}, QWidget* parent = nullptr);
    ~CPublisherCardDlg() override;

    // ---- what the window shows ----
    // The card session holds the congregation, the settings, the layout,
    // the list and the selection; the window shows it and feeds it the
    // user's choices.
    const CardSession& session() const { return m_session; }

    // Records in the list, in list order.
    std::vector<int> listedRecords() const;
    // The card of a record as printing it from the window would draw it:
    // the window's check boxes and settings, name and mobile number settled.
    CardData cardForRecord(int record) const;
    // The choices of the window's check boxes for a card.
    CardChoices cardChoices() const;

    // ---- operations ----
    void refreshSelection();
    void fillPublisherList();
    void updateFilterCaption();
    void nextFilter();
    void sortPublishers();
    void updateTitle();
    void applyCardVersionControls();
    void applyServiceYearControls();
    void PrintCard();
    void openAboutBox();
    bool isPioneer(int record) const { return m_session.isPioneer(record); }
    // Everything one card needs, from the window as it stands, with the
    // name and mobile number the header preview settled.
    CardData cardSnapshot() const;
    // The card PrintCard draws: that of the selected record with its name
    // and mobile number settled now; the window keeps both.
    CardData printedCard();
    // The context menu's list commands.
    CardListCommands& listCommands() { return *m_listCommands; }
    // The card stock calibration assistant; OK replaces the margins as
    // "Options" would.
    void openCalibration();
    // Prints the calibration sheet on the window's printer with the margins
    // in use; returns what the assistant tells the user (empty on failure,
    // already reported).
    QString printCalibrationSheet();
    // The visual layout view on the current card version's layout; its OK
    // gives the window the layout as the Options dialog's OK does.
    void openLayoutView();

    // The drawing of the two previews on a surface; they read the window's
    // controls and, for the header, settle the name and mobile number.
    void paintHeaderPreview(DrawingSurface& surface, const Rect& box);
    void paintBodyPreview(DrawingSurface& surface, const Rect& box);

    CTypeAheadListBox* listBox() const;
    CHeaderPreview* headerPreview() const { return m_headerPreview; }
    CBodyPreview* bodyPreview() const { return m_bodyPreview; }
    // The printer the window prints on: the system's default until a
    // configuration is confirmed in the printer set-up.
    CardPrinter& printer() { return m_printer; }
    // True when the window closed while opening (the password was refused).
    bool closedWhileOpening() const { return m_closedWhileOpening; }

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    void onClicked(int id) override;
    void onListSelChange(int id) override;
    void onSysCommand(int command) override;

private:
    bool askDataPassword(const std::string& stored, const char* codePage);
    // Names for the controls that show no text, and the previews' content
    // in words, for screen readers; and telling them the card changed.
    void nameForScreenReaders();
    void announcePreviews();
    void onFullCardClicked();
    void onOptions();
    void closeWindow();

    PublisherCardConfig m_config;
    CardSession m_session;
    CardPrinter m_printer;
    std::unique_ptr<CardListCommands> m_listCommands;
    int m_charset = 0;
    CHeaderPreview* m_headerPreview = nullptr;
    CBodyPreview* m_bodyPreview = nullptr;
    bool m_opening = false;
    bool m_closedWhileOpening = false;
};

} // namespace quorvel
