// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CPublisherCardDlg.h"

#include "app/ProgramTexts.h"
#include "app/StringTable.h"
#include "data/NameFormat.h"
#include "print/BodyPreview.h"
#include "print/CalibrationSheet.h"
#include "print/CardContent.h"
#include "print/HeaderPreview.h"
#include "print/PrintJob.h"
#include "print/qt/CardPrinter.h"
#include "print/qt/DocumentWriter.h"
#include "print/qt/QtDrawingSurface.h"
#include "toolkit/CTypeAheadListBox.h"
#include "toolkit/ProgramIcon.h"
#include "ui/CAboutDlg.h"
#include "ui/CBodyPreview.h"
#include "ui/CCalibrationDlg.h"
#include "ui/CHeaderPreview.h"
#include "ui/CLayoutViewDlg.h"
#include "ui/CPasswordDlg.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QKeySequence>
#include <QPrinter>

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

// The user's collation, case ignored, for the portuguese sort.
CardSession::NameCompare localeCompare()
{
    auto collator = std::make_shared<QCollator>();
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    return [collator](const std::string& a, const std::string& b) {
        return collator->compare(QString::fromStdString(a), QString::fromStdString(b));
    };
}

QString programString(ProgramText id) { return QString::fromUtf8(programText(id)); }

QStringList toStrings(const std::vector<std::string>& texts)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(texts.size()));
    for (const std::string& text : texts)
        list.push_back(QString::fromStdString(text));
    return list;
}

} // namespace

CPublisherCardDlg::CPublisherCardDlg(PublisherCardConfig config, QWidget* parent)
    : CDialog(kTemplateId, parent, cardWindowControls()), m_config(std::move(config)), m_session(m_config.dataDirectory)
{
    // The program's only window: the user may put it away while working
    // in another.
    allowMinimising();
    if (m_config.profilePath.empty())
        m_config.profilePath
            = profileFileName(runningProgramPath(QCoreApplication::applicationFilePath().toLocal8Bit().constData()));
    if (!m_config.runOptions) {
        m_config.runOptions = [this](OptionsValues& values) {
            return runOptionsDialog(values, m_config.dataDirectory, m_printer, m_config.printerSetup, this);
        };
    }
    m_printer.setOutputFile(m_config.printToPdf);
    m_listCommands = std::make_unique<CardListCommands>(*this, m_config.listDialogs);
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
    nameForScreenReaders();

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
    appendSystemMenuItem(kCalibrateCommand, QString::fromUtf8(programText(ProgramText::CalibrateEntry)),
                         QKeySequence(Qt::CTRL | Qt::Key_E));
    appendSystemMenuItem(kLayoutViewCommand, QString::fromUtf8(programText(ProgramText::LayoutViewEntry)),
                         QKeySequence(Qt::CTRL | Qt::Key_D));
    setWindowIcon(programIcon());

    m_session.setLanguage(m_config.languageCode ? *m_config.languageCode : std::string(loadString(LanguageCodeWord)));
    const LanguageProfile& language = m_session.language();

    // The name sort is needed by the list before the other settings are
    // taken: they come after the list is filled, as they always have.
    const AppSettings settings = readSettings(m_config.profilePath, m_config.profileDefaults, language);
    m_session.setFirstNameSort(settings.firstNameSort);

    m_session.loadCongregation(
        [this](const std::string& stored, const char* codePage) { return askDataPassword(stored, codePage); });
    if (language.isPortuguese() && m_session.table().recordCount != 0)
        sortPublishers();
    fillPublisherList();
    m_session.setUseFullName(true);

    m_session.applySettings(settings);

    setChecked(IdLastNameFirst, m_session.lastNameFirst() != 0);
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
    announcePreviews();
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
    announcePreviews();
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
        m_session.setLastNameFirst(isChecked(IdLastNameFirst) ? 1 : 0);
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
    values.firstNameSort = session.firstNameSort() != 0;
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
            if (values.firstNameSort != (session.firstNameSort() != 0))
                session.markSettingsChanged();
            // The profile keeps the flag as a number.
            session.setFirstNameSort(values.firstNameSort ? 1 : 0);
            if (session.settingsChanged())
                sortPublishers();
        } else {
            session.setFirstNameSort(0);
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
        m_listCommands->showPrintPreview();
        break;
    case kPrintListCommand:
        m_listCommands->printWholeList();
        break;
    case kSavePdfCommand:
        m_listCommands->saveAsPdf();
        break;
    case kCalibrateCommand:
        openCalibration();
        break;
    case kLayoutViewCommand:
        openLayoutView();
        break;
    default:
        break;
    }
}

void CPublisherCardDlg::openLayoutView()
{
    CLayoutViewDlg view(this);
    view.setCardVersion(m_session.cardVersion());
    view.setLayout(m_session.layout());
    const int record = m_session.selectedRecord();
    view.setCard(record >= 1 ? cardForRecord(record) : cardSnapshot());
    const int result = m_config.runLayoutView ? m_config.runLayoutView(view) : view.exec();
    // Taken as a layout accepted in Options is: held by the window, marked
    // as a change, written to the version's layout file when it closes.
    if (result == QDialog::Accepted && view.layout() != m_session.layout()) {
        m_session.setLayout(view.layout());
        m_session.markSettingsChanged();
    }
    focusControl(IdList);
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
    if (m_session.settingsChanged()) {
        // A profile that an editor saved in UTF-16 is left as it is; the
        // user learns once why the changes of this run are not kept.
        // A profile that cannot be written is not reported: the values are lost.
        if (profileIsEightBitText(m_config.profilePath))
            static_cast<void>(saveSettings(m_config.profilePath, m_session.settings(), m_session.language()));
        else
            messageBox(this, QString::fromUtf8(programText(ProgramText::ProfileNotText))
                                 .arg(QString::fromStdString(m_config.profilePath.string())));
    }
    // When the password was refused the layout was never loaded: writing it
    // would replace the user's layout with zeros.
    // A layout file that cannot be written is not reported either.
    if (!m_closedWhileOpening)
        static_cast<void>(m_session.saveLayout());
    endDialog(kIdCancel);
}

void CPublisherCardDlg::paintHeaderPreview(DrawingSurface& surface, const Rect& box)
{
    // The card "&Imprimer" would print now, as the session makes it.
    HeaderPreviewInput input
        = headerPreviewInput(cardSnapshot(), m_session.table(), &m_session.extended(), m_session.useFullName());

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
    const int index = listSelectedIndex(IdList);
    const BodyPreviewInput input
        = bodyPreviewInput(cardSnapshot(), index < 0 ? -1 : listItemData(IdList, index), isChecked(IdPreviousYear));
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

// The publisher list of the card window: how it is filled under the current
// filter, how the filter cycles, and the name sort of the portuguese build.
// The rules live in the card session; the window shows their outcome.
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

// The print command of the card window: one card, one page, on the printer
// in use.

void CPublisherCardDlg::PrintCard()
{
    if (!m_session.hasPrintableName(m_session.selectedRecord()))
        return;

    CardPrinter::Target target = printer().prepare(QStringLiteral("Card Header"));
    if (!target.printer) {
        messageBox(this, QStringLiteral("No Printer"));
        return;
    }
    const std::unique_ptr<DocumentWriter> writer = DocumentWriter::pagedDevice(*target.printer);
    if (!writer->open()) {
        messageBox(this, QStringLiteral("no hdc"));
        focusControl(IdList);
        return;
    }
    // The header preview settles the name and mobile number when it paints,
    // but a selection typed just before Enter may not have been painted
    // yet: settle them now by the same rule, so the card never carries the
    // previous publisher's name.
    writer->addCard(printedCard());
    (void)writer->finish(); // hands the page to the printing system
    focusControl(IdList);
}

CardData CPublisherCardDlg::printedCard()
{
    CardData card = cardForRecord(m_session.selectedRecord());
    m_session.setCardTexts(card.displayName, card.mobileText);
    return card;
}

// The card window as a screen reader meets it: names for the controls that
// show no text of their own, and the two previews told in words from the
// same card the window prints.

void CPublisherCardDlg::nameForScreenReaders()
{
    control(IdList)->setAccessibleName(programString(ProgramText::PublisherListName));
    m_headerPreview->setAccessibleName(programString(ProgramText::HeaderPreviewName));
    m_bodyPreview->setAccessibleName(programString(ProgramText::BodyPreviewName));
    // The month boxes stand beside the preview's rows: September first.
    for (int row = 0; row < 12; ++row) {
        const int month = (8 + row) % 12;
        const auto name = static_cast<ProgramText>(static_cast<int>(ProgramText::MonthNameFirst) + month);
        control(IdFirstMonth + row)->setAccessibleName(programString(name));
    }
    control(IdTotals)->setAccessibleName(QString::fromUtf8(loadString(PreviewTotalCaption)));

    // What the previews show is read from the card as it would print now,
    // asked afresh each time a reader looks.
    m_headerPreview->setTextSource(
        [this] { return QString::fromStdString(cardHeaderText(cardForRecord(m_session.selectedRecord()))); });
    m_bodyPreview->setTableSource([this] {
        const CardBodyTable body = cardBodyTable(cardForRecord(m_session.selectedRecord()));
        PanelTable table;
        table.caption = QString::fromStdString(body.serviceYear);
        table.columns = toStrings(body.columns);
        table.rows = toStrings(body.rows);
        for (const auto& row : body.cells)
            table.cells.push_back(toStrings(row));
        return table;
    });
}

void CPublisherCardDlg::announcePreviews()
{
    if (m_headerPreview)
        m_headerPreview->announceContentChange();
    if (m_bodyPreview)
        m_bodyPreview->announceContentChange();
}

// The window's card stock calibration: the assistant opened from the
// context menu, and the sheet it prints on the window's printer, the way
// "&Imprimer" prints a card.
QString CPublisherCardDlg::printCalibrationSheet()
{
    // The margins, layout and language the next card would print with.
    const CardData card = cardSnapshot();
    CardPrinter::Target target
        = printer().prepare(QString::fromUtf8(programText(ProgramText::CalibrationSheetDocument)));
    if (!target.printer) {
        messageBox(this, QStringLiteral("No Printer"));
        return {};
    }
    const std::unique_ptr<DocumentWriter> writer = DocumentWriter::pagedDevice(*target.printer);
    if (!writer->open()) {
        messageBox(this, QStringLiteral("no hdc"));
        return {};
    }
    const QPrinter& device = *target.printer;
    const QString shownName
        = device.outputFileName().isEmpty() ? device.printerName() : QFileInfo(device.outputFileName()).fileName();
    writer->addPage([&](DrawingSurface& surface) { renderCalibrationSheet(surface, card); });
    if (writer->finish() != DocumentWriter::Status::Written) {
        messageBox(this, QStringLiteral("no hdc"));
        return {};
    }
    return QString::fromUtf8(programText(ProgramText::CalibrationSheetSent)).arg(shownName);
}

void CPublisherCardDlg::openCalibration()
{
    CCalibrationDlg dialog(
        m_session.topMargin(), m_session.leftMargin(), [this] { return printCalibrationSheet(); }, this);
    if (dialog.exec() == QDialog::Accepted
        && (dialog.topMargin() != m_session.topMargin() || dialog.leftMargin() != m_session.leftMargin())) {
        // As a margin typed in "Options": kept for the run, saved at close.
        m_session.markSettingsChanged();
        m_session.setMargins(dialog.topMargin(), dialog.leftMargin());
    }
    focusControl(IdList);
}

} // namespace quorvel
