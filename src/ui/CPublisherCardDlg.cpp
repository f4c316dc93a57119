// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CPublisherCardDlg.h"

#include "app/ProgramTexts.h"
#include "app/StringTable.h"
#include "data/NameFormat.h"
#include "print/BodyPreview.h"
#include "print/HeaderPreview.h"
#include "print/PrintJob.h"
#include "print/qt/QtDrawingSurface.h"
#include "toolkit/CTypeAheadListBox.h"
#include "toolkit/ProgramIcon.h"
#include "ui/CAboutDlg.h"
#include "ui/CBodyPreview.h"
#include "ui/CHeaderPreview.h"
#include "ui/CPasswordDlg.h"
#include "ui/CardPrinter.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDate>
#include <QKeySequence>

#include <memory>

namespace quorvel {

namespace {

QString tableText(int id) { return QString::fromUtf8(loadString(id)); }

// The window's own list and previews, made in the template's places.
CDialog::ControlMakers cardWindowControls()
{
    return {
        {CPublisherCardDlg::IdList, [] { return new CTypeAheadListBox; }},
        {CPublisherCardDlg::IdHeaderPreview, [] { return new CHeaderPreview; }},
        {CPublisherCardDlg::IdBodyPreview, [] { return new CBodyPreview; }},
    };
}

bool isMonthBox(int id)
{
    return (id >= CPublisherCardDlg::IdFirstMonth && id <= CPublisherCardDlg::IdLastMonth)
           || id == CPublisherCardDlg::IdTotals;
}

} // namespace

CPublisherCardDlg::CPublisherCardDlg(PublisherCardConfig config, QWidget* parent)
    : CDialog(kTemplateId, parent, cardWindowControls()), m_config(std::move(config)), m_session(m_config.dataDirectory)
{
    if (m_config.profilePath.empty())
        m_config.profilePath
            = profileFileName(runningProgramPath(QCoreApplication::applicationFilePath().toLocal8Bit().constData()));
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
    m_session.setToday(year, month);

    connect(listBox(), &CTypeAheadListBox::typedSelection, this, &CPublisherCardDlg::refreshSelection);
    m_headerPreview = controlAs<CHeaderPreview>(IdHeaderPreview);
    m_headerPreview->setPainter([this](DrawingSurface& surface, const Rect& box) { paintHeaderPreview(surface, box); });
    m_bodyPreview = controlAs<CBodyPreview>(IdBodyPreview);
    m_bodyPreview->setPainter([this](DrawingSurface& surface, const Rect& box) { paintBodyPreview(surface, box); });
    m_headerPreview->forgetRect();
    m_bodyPreview->forgetRect();

    updateFilterCaption();

    const QString aboutEntry = tableText(AboutMenuEntry);
    if (!aboutEntry.isEmpty()) {
        appendSystemMenuSeparator();
        appendSystemMenuItem(kAboutCommand, aboutEntry, QKeySequence(Qt::Key_F1));
    }
    appendSystemMenuItem(kPreviewCommand, QString::fromUtf8(programText(ProgramText::PreviewEntry)),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    appendSystemMenuItem(kPrintListCommand, QString::fromUtf8(programText(ProgramText::PrintListEntry)),
                         QKeySequence(Qt::CTRL | Qt::Key_P));
    appendSystemMenuItem(kSavePdfCommand, QString::fromUtf8(programText(ProgramText::SavePdfEntry)),
                         QKeySequence(Qt::CTRL | Qt::Key_S));
    setWindowIcon(programIcon());

    m_session.setLanguage(m_config.languageCode ? *m_config.languageCode : std::string(loadString(LanguageCodeWord)));
    const LanguageProfile& language = m_session.language();

    // The name sort is needed by the list before the other settings are
    // taken: they come after the list is filled, as they always have.
    const AppSettings settings = readSettings(m_config.profilePath, m_config.profileDefaults, language);
    m_session.setFirstNameSort(settings.firstNameSort != 0);

    m_session.loadCongregation(
        [this](const std::string& stored, const char* codePage) { return askDataPassword(stored, codePage); });
    if (language.isPortuguese() && m_session.table().recordCount != 0)
        sortPublishers();
    fillPublisherList();
    m_session.setUseFullName(true);

    m_session.applySettings(settings);

    setChecked(IdLastNameFirst, m_session.lastNameFirst());
    setChecked(IdPrintHeader, true);
    setChecked(IdSexMark, false);

    if (m_session.dataLocked()) {
        // Nothing of the data may be shown: the window closes before it
        // ever appears, and the rest of the opening would have no effect.
        m_closedWhileOpening = true;
        closeWindow();
        m_opening = false;
        return false;
    }

    applyServiceYearControls();
    m_session.loadLayout();
    m_session.setFullCard(false);
    applyCardVersionControls();
    m_charset = language.charset;
    updateTitle();

    m_opening = false;
    focusControl(IdList);
    return false;
}

bool CPublisherCardDlg::askDataPassword(const std::string& stored, const char* codePage)
{
    if (m_config.askPassword)
        return m_config.askPassword(stored, codePage);
    CPasswordDlg prompt(this);
    prompt.setExpectedPassword(stored, codePage);
    prompt.doModal();
    return prompt.passwordAccepted();
}

void CPublisherCardDlg::refreshSelection()
{
    const int index = listSelectedIndex(IdList);
    m_session.setSelectedRecord(index < 0 ? 0 : listItemData(IdList, index));
    repaintControl(IdHeaderPreview);
    repaintControl(IdBodyPreview);
}

void CPublisherCardDlg::updateTitle()
{
    setTitle(tableText(ProgramTitle) + QStringLiteral(" - ")
             + tableText(CardVersionNameFirst + m_session.cardVersion()));
}

void CPublisherCardDlg::applyCardVersionControls()
{
    if (m_session.cardVersion() == 0) {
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
    m_session.setPreviousServiceYear(isChecked(IdPreviousYear));
    const CardDates& dates = m_session.dates();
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
    m_session.setUseFullName(true);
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
        m_session.setUseFullName(isChecked(IdFullName));
        refreshSelection();
        focusControl(IdList);
        break;
    case IdLastNameFirst:
        m_session.setLastNameFirst(isChecked(IdLastNameFirst));
        m_session.markSettingsChanged();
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
        m_session.setFullCard(true);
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
        m_session.switchToFirstCardVersion();
        updateTitle();
        applyServiceYearControls();
    } else {
        m_session.setFullCard(false);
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
    CardSession& session = m_session;
    const bool portuguese = session.language().isPortuguese();
    OptionsValues values;
    values.dateFormat = session.dateFormat();
    values.topMargin = session.topMargin();
    values.leftMargin = session.leftMargin();
    values.firstNameSort = session.firstNameSort() ? 1 : 0;
    values.portuguese = portuguese;
    values.cardVersion = session.cardVersion();
    values.fullCard = session.fullCard();
    values.layout = session.layout();

    const int result = m_config.runOptions ? m_config.runOptions(values) : kIdCancel;
    if (result == kIdOk) {
        if (values.dateFormat != session.dateFormat() || values.topMargin != session.topMargin()
            || values.leftMargin != session.leftMargin() || values.cardVersion != session.cardVersion()
            || values.layout != session.layout())
            session.markSettingsChanged();
        session.setMargins(values.topMargin, values.leftMargin);
        session.setDateFormat(values.dateFormat);
        session.setCardVersion(values.cardVersion);
        if (portuguese) {
            if ((values.firstNameSort != 0) != session.firstNameSort())
                session.markSettingsChanged();
            session.setFirstNameSort(values.firstNameSort != 0);
            if (session.settingsChanged())
                sortPublishers();
        } else {
            session.setFirstNameSort(false);
        }
        session.setLayout(values.layout);
    }
    // Once anything changed in this run, every end of the dialog refills the
    // list, so that names and order follow the settings.
    if (session.settingsChanged()) {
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
    case kAboutCommand:
        openAboutBox();
        break;
    case kPreviewCommand:
        showPrintPreview();
        break;
    case kPrintListCommand:
        printWholeList();
        break;
    case kSavePdfCommand:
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
    about.setDirectory(CAboutDlg::currentDirectory());
    about.setSettingsFile(QString::fromStdString(m_config.profilePath.string()));
    about.doModal();
}

void CPublisherCardDlg::onOK() { PrintCard(); }

void CPublisherCardDlg::onCancel() { closeWindow(); }

void CPublisherCardDlg::closeWindow()
{
    if (hasEnded())
        return;
    if (m_session.settingsChanged())
        saveSettings(m_config.profilePath, m_session.settings(), m_session.language());
    // When the password was refused the layout was never loaded: writing it
    // would replace the user's layout with zeros.
    if (!m_closedWhileOpening)
        m_session.saveLayout();
    endDialog(kIdCancel);
}

void CPublisherCardDlg::paintHeaderPreview(DrawingSurface& surface, const Rect& box)
{
    HeaderPreviewInput input;
    input.table = &m_session.table();
    input.extended = &m_session.extended();
    input.selectedRecord = m_session.selectedRecord();
    input.useFullName = m_session.useFullName();
    input.lastNameFirst = m_session.lastNameFirst();
    input.cardVersion = m_session.cardVersion();
    input.dateFormat = m_session.dateFormat();
    input.fullCard = m_session.fullCard();
    input.previousServiceYear = m_session.previousServiceYear();
    input.dates = m_session.dates();
    input.language = m_session.language();
    input.printHeader = isChecked(IdPrintHeader);
    input.sexMarkOn = isChecked(IdSexMark);

    const HeaderPreviewResult result = quorvel::paintHeaderPreview(surface, box, input);
    if (!result.drawn)
        return;
    m_session.setCardTexts(result.displayName, result.mobileText);
    showControl(IdFullName, result.showFullNameBox);
    showControl(IdLastNameFirst, result.showLastNameFirstBox);
    showControl(IdSexMark, result.showSexMarkBox);
    if (result.checkSexMarkBox)
        setChecked(IdSexMark, true);
}

void CPublisherCardDlg::paintBodyPreview(DrawingSurface& surface, const Rect& box)
{
    BodyPreviewInput input;
    input.table = &m_session.table();
    input.remarks = &m_session.remarks();
    const int index = listSelectedIndex(IdList);
    input.selection = index < 0 ? -1 : listItemData(IdList, index);
    input.previousYearBox = isChecked(IdPreviousYear);
    input.previousServiceYear = m_session.previousServiceYear();
    for (int i = 0; i < 12; ++i)
        input.monthOn[i] = isChecked(IdFirstMonth + i);
    input.totalsOn = isChecked(IdTotals);
    input.fullCard = m_session.fullCard();
    input.dates = m_session.dates();
    input.language = m_session.language();
    quorvel::paintBodyPreview(surface, box, input);
}

CardChoices CPublisherCardDlg::cardChoices() const
{
    CardChoices choices;
    choices.printHeader = isChecked(IdPrintHeader);
    choices.printSexMark = isChecked(IdSexMark);
    for (int i = 0; i < 12; ++i)
        choices.monthOn[i] = isChecked(IdFirstMonth + i);
    choices.totalsOn = isChecked(IdTotals);
    choices.useFullName = m_session.useFullName();
    return choices;
}

CardData CPublisherCardDlg::cardSnapshot() const
{
    return m_session.cardSnapshot(m_session.selectedRecord(), cardChoices());
}

CardData CPublisherCardDlg::cardForRecord(int record) const { return m_session.cardForRecord(record, cardChoices()); }

std::vector<int> CPublisherCardDlg::listedRecords() const { return m_session.listedRecords(); }

} // namespace quorvel

// The publisher list of the card window: how it is filled under the current
// filter, how the filter cycles, and the name sort of the portuguese build.
// The rules live in the card session; the window shows their outcome.
namespace quorvel {
namespace {

// The user's collation, case ignored, for the portuguese sort.
CardSession::NameCompare localeCompare()
{
    auto collator = std::make_shared<QCollator>();
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    return [collator](const std::string& a, const std::string& b) {
        return collator->compare(QString::fromStdString(a), QString::fromStdString(b));
    };
}

} // namespace

void CPublisherCardDlg::fillPublisherList()
{
    m_session.fillList();
    listClear(IdList);
    const std::vector<int>& records = m_session.listedRecords();
    QStringList names;
    names.reserve(static_cast<qsizetype>(records.size()));
    for (int record : records)
        names.push_back(QString::fromStdString(m_session.listName(record)));
    listAppend(IdList, names, records);
    listSetSelectedIndex(IdList, 0);
    refreshSelection();
    focusControl(IdList);
}

void CPublisherCardDlg::updateFilterCaption()
{
    // "Pionniers (Perm & Spec)": the ampersand is part of the caption.
    setControlTextAsWritten(IdFilter, QString::fromStdString(m_session.filterCaption()));
}

void CPublisherCardDlg::nextFilter()
{
    m_session.nextFilter();
    updateFilterCaption();
    fillPublisherList();
    focusControl(IdList);
}

void CPublisherCardDlg::sortPublishers() { m_session.sortPublishers(localeCompare()); }

} // namespace quorvel

// The print command of the card window: one card, one page, on the printer
// in use.
namespace quorvel {

void CPublisherCardDlg::PrintCard()
{
    if (trimmed(composeName(m_session.table(), m_session.selectedRecord(), m_session.lastNameFirst(),
                            m_session.language()))
            .empty())
        return;

    CardPrinter::Start start = printer().begin(QStringLiteral("Card Header"));
    switch (start.status) {
    case CardPrinter::Status::NoPrinter:
        messageBox(this, QStringLiteral("No Printer"));
        return;
    case CardPrinter::Status::NoSurface:
        messageBox(this, QStringLiteral("no hdc"));
        focusControl(IdList);
        return;
    case CardPrinter::Status::Started:
        break;
    }
    {
        // The header preview settles the name and mobile number when it
        // paints, but a selection typed just before Enter may not have been
        // painted yet: settle them now by the same rule, so the card never
        // carries the previous publisher's name.
        const CardData card = printedCard();
        printCard(start.job->surface(), card);
    }
    start.job.reset(); // hands the page to the printing system
    focusControl(IdList);
}

CardData CPublisherCardDlg::printedCard()
{
    CardData card = cardForRecord(m_session.selectedRecord());
    m_session.setCardTexts(card.displayName, card.mobileText);
    return card;
}

} // namespace quorvel
