#pragma once

#include "app/AppSettings.h"
#include "app/LanguageProfile.h"
#include "data/ExtendedFile.h"
#include "data/PublisherFile.h"
#include "data/RemarksFile.h"
#include "layout/CardLayout.h"
#include "print/CardData.h"
#include "print/CardDates.h"
#include "print/DrawingSurface.h"
#include "ui/CDialog.h"
#include "ui/COptionsDlg.h"
#include "ui/OptionsHandOver.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quorvel {

class CTypeAheadListBox;
class CHeaderPreview;
class CBodyPreview;

// What the window takes from outside instead of reaching for it itself, so
// that tests can fix the date, the folders and the dialogs it opens.
struct PublisherCardConfig {
    std::filesystem::path dataDirectory; // congregation and layout files; empty: current directory
    std::filesystem::path profilePath;   // the settings file; empty: beside the program
    int year = 0;                        // today; 0: from the clock
    int month = 0;                       // 1 = January
    std::optional<std::string> languageCode; // default: the string table's code word
    // Asks for the data password; returns whether it was typed right.
    // Default: the password prompt.
    std::function<bool(const std::string& storedPassword, const char* codePage)> askPassword;
    // Default: the Options dialog, modal, with the layout files in
    // dataDirectory.
    OptionsRunner runOptions;
    // The printer set-up opened from the Options dialog; default: the
    // platform's print dialog. The chosen printer becomes printerName.
    COptionsDlg::PrinterSetup printerSetup;
    // Opens the about box; default: the about dialog, modal.
    std::function<void()> showAbout;
    // Prints into this PDF file instead of the current printer when set.
    QString printToPdf;
};

// The program's main window: the publisher list with its filter, the two
// previews, the check boxes that choose what a card shows, and printing.
class CPublisherCardDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int templateId = 102;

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
    static constexpr int aboutCommand = 16;

    explicit CPublisherCardDlg(PublisherCardConfig config = {}, QWidget* parent = nullptr);
    ~CPublisherCardDlg() override;

    // ---- state of the window ----
    int filterIndex = 0;
    int dateFormat = 0;
    int lastNameFirst = 0;
    int useFullName = 0;
    std::string topMargin = "0.00";
    std::string leftMargin = "0.20";
    std::string languageCode;
    int firstNameSort = 0;
    int settingsChanged = 0;
    int dataLocked = 0;
    PublisherTable table;
    int selectedRecord = 0;
    int groupFilter = 0;
    int hasUnassigned = 0;
    int charset = 0;
    int dataDrive = 0;
    std::string displayName; // UTF-8, settled by the header preview
    std::string mobileText;
    int cardVersion = 0;
    int fullCard = 0;
    int previousServiceYear = 0;
    CardDates dates;
    GroupFile groups;
    RemarkTable remarks;
    CardLayout layout;
    ExtendedData extended;
    LanguageProfile language;
    QString printerName; // the printer chosen during the run; empty: the system's default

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
    bool isPioneer(int index) const;
    // Everything one card needs, from the window as it stands.
    CardData cardSnapshot() const;
    // The card PrintCard draws: the snapshot with the name and mobile number
    // settled for the selected record (they are kept as the window's).
    CardData printedCard();

    // The drawing of the two previews on a surface; they read the window's
    // controls and, for the header, settle displayName and mobileText.
    void paintHeaderPreview(DrawingSurface& surface, const Rect& box);
    void paintBodyPreview(DrawingSurface& surface, const Rect& box);

    CTypeAheadListBox* listBox() const;
    CHeaderPreview* headerPreview() const { return m_headerPreview; }
    CBodyPreview* bodyPreview() const { return m_bodyPreview; }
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
    void loadCongregationData();
    bool checkDataPassword();
    void onFullCardClicked();
    void onOptions();
    void closeWindow();
    AppSettings currentSettings() const;

    PublisherCardConfig m_config;
    CHeaderPreview* m_headerPreview = nullptr;
    CBodyPreview* m_bodyPreview = nullptr;
    bool m_opening = false;
    bool m_closedWhileOpening = false;
};

} // namespace quorvel
