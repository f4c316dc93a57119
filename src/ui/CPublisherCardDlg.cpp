#include "ui/CPublisherCardDlg.h"

#include "app/ProgramTexts.h"
#include "app/StringTable.h"
#include "data/NameFormat.h"
#include "print/BodyPreview.h"
#include "print/HeaderPreview.h"
#include "ui/CAboutDlg.h"
#include "ui/CPasswordDlg.h"
#include "ui/CPreviewPanel.h"
#include "ui/CTypeAheadListBox.h"
#include "ui/ProgramIcon.h"

#include <QCoreApplication>
#include <QDate>
#include <QKeySequence>

namespace quorvel {

namespace {

QString tableText(int id) { return QString::fromUtf8(loadString(id)); }

bool isMonthBox(int id)
{
    return (id >= CPublisherCardDlg::IdFirstMonth && id <= CPublisherCardDlg::IdLastMonth)
        || id == CPublisherCardDlg::IdTotals;
}

} // namespace

CPublisherCardDlg::CPublisherCardDlg(PublisherCardConfig config, QWidget* parent)
    : CDialog(templateId, parent), m_config(std::move(config))
{
    if (m_config.profilePath.empty())
        m_config.profilePath = profileFileName(runningProgramPath(QCoreApplication::applicationFilePath().toLocal8Bit().constData()));
    if (!m_config.runOptions) {
        m_config.runOptions = [this](OptionsValues& values) {
            return runOptionsDialog(values, m_config.dataDirectory, m_printer, m_config.printerSetup, this);
        };
    }
    m_printer.setOutputFile(m_config.printToPdf);
}

CPublisherCardDlg::~CPublisherCardDlg() = default;

CTypeAheadListBox* CPublisherCardDlg::listBox() const { return controlAs<CTypeAheadListBox>(IdList); }

bool CPublisherCardDlg::onInitDialog()
{
    m_opening = true;

    // The card dates come from "today", taken once.
    int year = m_config.year;
    int month = m_config.month;
    if (year == 0 || month == 0) {
        const QDate today = QDate::currentDate();
        year = today.year();
        month = today.month();
    }
    dates = CardDates::fromToday(year, month);

    auto* list = new CTypeAheadListBox;
    takeOver(IdList, list);
    connect(list, &CTypeAheadListBox::typedSelection, this, &CPublisherCardDlg::refreshSelection);
    m_headerPreview = new CHeaderPreview;
    takeOver(IdHeaderPreview, m_headerPreview);
    m_headerPreview->setPainter([this](DrawingSurface& surface, const Rect& box) { paintHeaderPreview(surface, box); });
    m_bodyPreview = new CBodyPreview;
    takeOver(IdBodyPreview, m_bodyPreview);
    m_bodyPreview->setPainter([this](DrawingSurface& surface, const Rect& box) { paintBodyPreview(surface, box); });
    m_headerPreview->rectCached = 0;
    m_bodyPreview->rectCached = 0;

    updateFilterCaption();

    const QString aboutEntry = tableText(101);
    if (!aboutEntry.isEmpty()) {
        appendSystemMenuSeparator();
        appendSystemMenuItem(aboutCommand, aboutEntry, QKeySequence(Qt::Key_F1));
    }
    appendSystemMenuItem(previewCommand, QString::fromUtf8(programText(ProgramText::PreviewEntry)),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    appendSystemMenuItem(printListCommand, QString::fromUtf8(programText(ProgramText::PrintListEntry)),
                         QKeySequence(Qt::CTRL | Qt::Key_P));
    appendSystemMenuItem(savePdfCommand, QString::fromUtf8(programText(ProgramText::SavePdfEntry)),
                         QKeySequence(Qt::CTRL | Qt::Key_S));
    setWindowIcon(programIcon());

    languageCode = m_config.languageCode ? *m_config.languageCode : std::string(loadString(133));
    language = LanguageProfile::fromCode(languageCode);
    dataDrive = 0;
    settingsChanged = 0;
    dataLocked = 0;

    const AppSettings settings = readSettings(m_config.profilePath, m_config.profileDefaults, language);
    firstNameSort = settings.firstNameSort;

    loadCongregationData();
    if (language.isPortuguese() && table.recordCount != 0)
        sortPublishers();
    fillPublisherList();
    useFullName = 1;

    dateFormat = settings.dateFormat;
    lastNameFirst = settings.lastNameFirst;
    cardVersion = settings.cardVersion;
    topMargin = settings.topMargin;
    leftMargin = settings.leftMargin;

    setChecked(IdLastNameFirst, lastNameFirst != 0);
    setChecked(IdPrintHeader, true);
    setChecked(IdSexMark, false);

    if (dataLocked) {
        // Nothing of the data may be shown: the window closes before it
        // ever appears, and the rest of the opening would have no effect.
        m_closedWhileOpening = true;
        closeWindow();
        m_opening = false;
        return false;
    }

    applyServiceYearControls();
    loadLayout(layout, cardVersion, m_config.dataDirectory);
    fullCard = 0;
    applyCardVersionControls();
    charset = language.charset;
    updateTitle();

    m_opening = false;
    focusControl(IdList);
    return false;
}

void CPublisherCardDlg::loadCongregationData()
{
    loadPublisherData(table, groups, m_config.dataDirectory);
    dataLocked = checkDataPassword() ? 0 : 1;
    extended.directory = m_config.dataDirectory;
    loadExtendedCount(extended);
    loadRemarks(remarks, table, m_config.dataDirectory);
}

bool CPublisherCardDlg::checkDataPassword()
{
    const std::string stored(table.header().dataPassword());
    if (stored == " ")
        return true;
    if (m_config.askPassword)
        return m_config.askPassword(stored, language.codePage());
    CPasswordDlg prompt(this);
    prompt.expectedPassword = stored;
    prompt.codePage = language.codePage();
    prompt.doModal();
    return prompt.passwordAccepted != 0;
}

void CPublisherCardDlg::refreshSelection()
{
    const int index = listSelectedIndex(IdList);
    selectedRecord = index < 0 ? 0 : listItemData(IdList, index);
    repaintControl(IdHeaderPreview);
    repaintControl(IdBodyPreview);
}

void CPublisherCardDlg::updateTitle()
{
    setTitle(tableText(147) + QStringLiteral(" - ") + tableText(400 + cardVersion));
}

void CPublisherCardDlg::applyCardVersionControls()
{
    if (cardVersion == 0) {
        for (int id : {IdPrintHeader, IdFullCard, IdPreviousYear, IdFullName})
            enableControl(id, true);
        return;
    }
    // The check boxes' handlers do not run here: fullCard and
    // previousServiceYear keep their values for a later return to version 0.
    for (int id : {IdPrintHeader, IdFullCard, IdPreviousYear}) {
        setChecked(id, false);
        enableControl(id, false);
    }
    enableControl(IdFullName, false);
}

void CPublisherCardDlg::applyServiceYearControls()
{
    previousServiceYear = isChecked(IdPreviousYear) ? 1 : 0;
    repaintControl(IdBodyPreview);
    bool allEnabled = true;
    for (int i = 0; i < 12; ++i) {
        const bool enable = isChecked(IdPreviousYear) || i < dates.monthsElapsed;
        enableControl(IdFirstMonth + i, enable);
        allEnabled = allEnabled && enable;
    }
    if (dates.reportMonth != 7 && !allEnabled)
        setChecked(IdTotals, false);
    enableControl(IdTotals, dates.reportMonth == 7 || allEnabled);
}

void CPublisherCardDlg::onListSelChange(int id)
{
    if (id != IdList)
        return;
    useFullName = 1;
    setChecked(IdFullName, true);
    refreshSelection();
}

void CPublisherCardDlg::onClicked(int id)
{
    if (isMonthBox(id)) {
        setChecked(IdPrintHeader, false);
        repaintControl(IdHeaderPreview);
        repaintControl(IdBodyPreview);
        return;
    }
    switch (id) {
    case IdFullName:
        useFullName = isChecked(IdFullName) ? 1 : 0;
        refreshSelection();
        focusControl(IdList);
        break;
    case IdLastNameFirst:
        lastNameFirst = isChecked(IdLastNameFirst) ? 1 : 0;
        settingsChanged = 1;
        refreshSelection();
        focusControl(IdList);
        break;
    case IdFilter:
        nextFilter();
        break;
    case IdOptions:
        onOptions();
        break;
    case IdPreviousYear:
        applyServiceYearControls();
        break;
    case IdPrintHeader:
        setChecked(IdSexMark, false);
        enableControl(IdSexMark, isChecked(IdPrintHeader));
        repaintControl(IdHeaderPreview);
        break;
    case IdSexMark:
        repaintControl(IdHeaderPreview);
        break;
    case IdFullCard:
        onFullCardClicked();
        break;
    default:
        break;
    }
}

void CPublisherCardDlg::onFullCardClicked()
{
    if (isChecked(IdFullCard)) {
        fullCard = 1;
        setChecked(IdPrintHeader, true);
        enableControl(IdPrintHeader, false);
        for (int id = IdFirstMonth; id <= IdLastMonth; ++id) {
            setChecked(id, true);
            enableControl(id, false);
        }
        // The complete card is drawn on plain paper in the first card version.
        // The layout in the window may hold changes accepted in Options that
        // no file has yet: in that version it stays as it is; from another
        // version the first version's layout replaces it unsaved.
        if (cardVersion != 0) {
            cardVersion = 0;
            loadLayout(layout, cardVersion, m_config.dataDirectory);
        }
        updateTitle();
        applyServiceYearControls();
    } else {
        fullCard = 0;
        applyServiceYearControls();
        for (int id = IdFirstMonth; id <= IdLastMonth; ++id) {
            setChecked(id, false);
            enableControl(id, true);
        }
        enableControl(IdPrintHeader, true);
    }
    refreshSelection();
}

void CPublisherCardDlg::onOptions()
{
    OptionsValues values;
    values.dateFormat = dateFormat;
    values.topMargin = topMargin;
    values.leftMargin = leftMargin;
    values.firstNameSort = firstNameSort;
    values.portuguese = language.isPortuguese();
    values.cardVersion = cardVersion;
    values.fullCard = fullCard != 0;
    values.layout = layout;

    const int result = m_config.runOptions ? m_config.runOptions(values) : IDCANCEL;
    if (result == IDOK) {
        if (values.dateFormat != dateFormat || values.topMargin != topMargin || values.leftMargin != leftMargin
            || values.cardVersion != cardVersion || values.layout != layout)
            settingsChanged = 1;
        topMargin = values.topMargin;
        leftMargin = values.leftMargin;
        dateFormat = values.dateFormat;
        cardVersion = values.cardVersion;
        if (language.isPortuguese()) {
            if (values.firstNameSort != firstNameSort)
                settingsChanged = 1;
            firstNameSort = values.firstNameSort;
            if (settingsChanged)
                sortPublishers();
        } else {
            firstNameSort = 0;
        }
        layout = values.layout;
    }
    // Once anything changed in this run, every end of the dialog refills the
    // list, so that names and order follow the settings.
    if (settingsChanged) {
        fillPublisherList();
        applyCardVersionControls();
        updateTitle();
        refreshSelection();
    }
    focusControl(IdList);
}

void CPublisherCardDlg::onSysCommand(int command)
{
    switch (command & ~0xF) {
    case aboutCommand:
        openAboutBox();
        break;
    case previewCommand:
        showPrintPreview();
        break;
    case printListCommand:
        printWholeList();
        break;
    case savePdfCommand:
        saveAsPdf();
        break;
    default:
        break;
    }
}

void CPublisherCardDlg::openAboutBox()
{
    if (m_config.showAbout) {
        m_config.showAbout();
        return;
    }
    CAboutDlg about(this);
    about.directory = CAboutDlg::currentDirectory();
    about.settingsFile = QString::fromStdString(m_config.profilePath.string());
    about.doModal();
}

void CPublisherCardDlg::onOK() { PrintCard(); }

void CPublisherCardDlg::onCancel() { closeWindow(); }

AppSettings CPublisherCardDlg::currentSettings() const
{
    AppSettings settings;
    settings.dateFormat = dateFormat;
    settings.lastNameFirst = lastNameFirst;
    settings.cardVersion = cardVersion;
    settings.topMargin = topMargin;
    settings.leftMargin = leftMargin;
    settings.dataDrive = 0;
    settings.firstNameSort = firstNameSort;
    return settings;
}

void CPublisherCardDlg::closeWindow()
{
    if (hasEnded())
        return;
    if (settingsChanged)
        saveSettings(m_config.profilePath, currentSettings(), language);
    // When the password was refused the layout was never loaded: writing it
    // would replace the user's layout with zeros.
    if (!m_closedWhileOpening)
        writeLayoutFile(layout, cardVersion, m_config.dataDirectory);
    endDialog(IDCANCEL);
}

void CPublisherCardDlg::paintHeaderPreview(DrawingSurface& surface, const Rect& box)
{
    HeaderPreviewInput input;
    input.table = &table;
    input.extended = &extended;
    input.selectedRecord = selectedRecord;
    input.useFullName = useFullName != 0;
    input.lastNameFirst = lastNameFirst != 0;
    input.cardVersion = cardVersion;
    input.dateFormat = dateFormat;
    input.fullCard = fullCard != 0;
    input.previousServiceYear = previousServiceYear != 0;
    input.dates = dates;
    input.language = language;
    input.printHeader = isChecked(IdPrintHeader);
    input.sexMarkOn = isChecked(IdSexMark);

    const HeaderPreviewResult result = quorvel::paintHeaderPreview(surface, box, input);
    if (!result.drawn)
        return;
    displayName = result.displayName;
    mobileText = result.mobileText;
    showControl(IdFullName, result.showFullNameBox);
    showControl(IdLastNameFirst, result.showLastNameFirstBox);
    showControl(IdSexMark, result.showSexMarkBox);
    if (result.checkSexMarkBox)
        setChecked(IdSexMark, true);
}

void CPublisherCardDlg::paintBodyPreview(DrawingSurface& surface, const Rect& box)
{
    BodyPreviewInput input;
    input.table = &table;
    input.remarks = &remarks;
    const int index = listSelectedIndex(IdList);
    input.selection = index < 0 ? -1 : listItemData(IdList, index);
    input.previousYearBox = isChecked(IdPreviousYear);
    input.previousServiceYear = previousServiceYear != 0;
    for (int i = 0; i < 12; ++i)
        input.monthOn[i] = isChecked(IdFirstMonth + i);
    input.totalsOn = isChecked(IdTotals);
    input.fullCard = fullCard != 0;
    input.dates = dates;
    input.language = language;
    quorvel::paintBodyPreview(surface, box, input);
}

CardData CPublisherCardDlg::cardSnapshot() const
{
    CardData card;
    card.table = &table;
    card.remarks = &remarks;
    card.selectedRecord = selectedRecord;
    card.layout = layout;
    card.topMargin = topMargin;
    card.leftMargin = leftMargin;
    card.dates = dates;
    card.language = language;
    card.cardVersion = cardVersion;
    card.dateFormat = dateFormat;
    card.lastNameFirst = lastNameFirst != 0;
    card.fullCard = fullCard != 0;
    card.previousServiceYear = previousServiceYear != 0;
    card.printHeader = isChecked(IdPrintHeader);
    card.printSexMark = isChecked(IdSexMark);
    for (int i = 0; i < 12; ++i)
        card.monthOn[i] = isChecked(IdFirstMonth + i);
    card.totalsOn = isChecked(IdTotals);
    card.displayName = displayName;
    card.mobileText = mobileText;
    return card;
}

} // namespace quorvel
