// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/CardData.h"
#include "print/DrawingSurface.h"
#include "session/CardSession.h"
#include "toolkit/CDialog.h"
#include "ui/COptionsDlg.h"
#include "ui/CardListPrinter.h"
#include "ui/CardPrinter.h"
#include "ui/OptionsHandOver.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPageSize;
class QPrinter;

namespace quorvel {

class CTypeAheadListBox;
class CHeaderPreview;
class CBodyPreview;

// What the window takes from outside instead of reaching for it itself, so
// that tests can fix the date, the folders and the dialogs it opens.
struct PublisherCardConfig {
    std::filesystem::path dataDirectory; // congregation and layout files; empty: current directory
    std::filesystem::path profilePath; // the settings file; empty: beside the program
    std::filesystem::path profileDefaults; // read for the keys profilePath lacks; empty: none
    int year = 0; // today; 0: from the clock
    int month = 0; // 1 = January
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
        IdLastMonth = 1026, // August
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
    void showPrintPreview();
    void printWholeList();
    void saveAsPdf();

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
    const std::filesystem::path& profilePath() const { return m_config.profilePath; }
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
    void onFullCardClicked();
    void onOptions();
    void closeWindow();
    bool hasPrintableName(int record) const;
    std::vector<int> printableOnly(const std::vector<int>& records) const;
    // The printer the list commands print on, made ready as PrintCard's
    // own (the set-up's configuration, the printable area's corner).
    CardPrinter::Target openCardPrinter();
    // "No Printer", as "&Imprimer" says it, and the focus back to the list.
    void refuseWithoutPrinter();
    QPageSize pdfPageSize();
    CardListDialogs& listDialogs();

    PublisherCardConfig m_config;
    CardSession m_session;
    CardPrinter m_printer;
    int m_charset = 0;
    CHeaderPreview* m_headerPreview = nullptr;
    CBodyPreview* m_bodyPreview = nullptr;
    bool m_opening = false;
    bool m_closedWhileOpening = false;
};

} // namespace quorvel
