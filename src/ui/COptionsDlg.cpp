// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/COptionsDlg.h"

#include "app/ProgramTexts.h"
#include "app/StringTable.h"
#include "layout/LayoutValue.h"
#include "ui/CLayoutDetailsDlg.h"
#include "ui/PrinterSetupDialog.h"

#include <QLabel>
#include <QLineEdit>

#include <cstdio>

namespace quorvel {

namespace {

QString tableText(int id) { return QString::fromUtf8(loadString(id)); }

// Layout texts are single-byte characters, one per byte.
QString layoutText(std::string_view bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }
std::string layoutBytes(const QString& text) { return text.toLatin1().toStdString(); }

// The check box of the first-name sort exists only in the portuguese
// profile; this build's template has no place for it, so it goes beside
// the date formats, where the hidden data-folder button would stand.
ControlTemplate firstNameSortBox()
{
    ControlTemplate box;
    box.id = COptionsDlg::IdFirstNameSort;
    box.kind = ControlKind::CheckBox;
    box.text = tableText(FirstNameSortCaption);
    box.style = StyleTabStop;
    box.x = 199;
    box.y = 22;
    box.width = 87;
    box.height = 10;
    return box;
}

} // namespace

COptionsDlg::COptionsDlg(QWidget* parent) : CDialog(kTemplateId, parent)
{
    // The title bar is blank, as it always was; a screen reader still says
    // which dialog this is, and the version list has no label beside it.
    setAccessibleName(QString::fromUtf8(programText(ProgramText::OptionsDialogName)));
    control(IdCardVersion)->setAccessibleName(QString::fromUtf8(programText(ProgramText::CardVersionListName)));
}

COptionsDlg::~COptionsDlg() = default;

void COptionsDlg::setValues(const OptionsValues& values)
{
    m_dateFormat = values.dateFormat;
    m_topMargin = values.topMargin;
    m_leftMargin = values.leftMargin;
    m_firstNameSort = values.firstNameSort;
    m_showFirstNameSort = values.portuguese;
    m_cardVersion = values.cardVersion;
    m_fullCard = values.fullCard;
    m_layout = values.layout;
}

void COptionsDlg::getValues(OptionsValues& values) const
{
    values.dateFormat = m_dateFormat;
    values.topMargin = m_topMargin;
    values.leftMargin = m_leftMargin;
    values.cardVersion = m_cardVersion;
    values.firstNameSort = m_firstNameSort;
    values.layout = m_layout;
}

bool COptionsDlg::onInitDialog()
{
    // A date format from a hand-edited profile outside the four formats
    // ticks no button and comes back unchanged unless the user picks one.
    if (m_dateFormat >= 0 && m_dateFormat <= IdLastDateFormat - IdFirstDateFormat)
        setChecked(IdFirstDateFormat + m_dateFormat, true);

    setControlText(IdTopMargin, QString::fromStdString(m_topMargin));
    setControlText(IdLeftMargin, QString::fromStdString(m_leftMargin));

    spinSetRange(IdTopSpin, kTopLower, kTopUpper);
    spinSetRange(IdHeightSpin, kHeightLower, kHeightSpinTop);
    refreshSpinDisplays();

    listClear(IdCardVersion);
    const int versions = cardVersionCount();
    for (int i = 0; i < versions; ++i)
        listInsert(IdCardVersion, i, tableText(CardVersionNameFirst + i));
    if (m_cardVersion < 0 || m_cardVersion >= versions)
        m_cardVersion = 0;
    listSetSelectedIndex(IdCardVersion, m_cardVersion);
    // The complete card is always drawn in the first card version.
    if (m_fullCard)
        enableControl(IdCardVersion, false);

    if (m_showFirstNameSort) {
        addControl(firstNameSortBox());
        setChecked(IdFirstNameSort, m_firstNameSort);
    }
    return true;
}

void COptionsDlg::refreshSpinDisplays()
{
    showSpinValue(IdTopSpin, BodyTop);
    showSpinValue(IdHeightSpin, BodyHeight);
}

void COptionsDlg::showSpinValue(int spinId, LayoutSlot slot)
{
    spinSetPosition(spinId, layoutValueHundredths(m_layout.value(slot)));
    if (auto* display = qobject_cast<QLabel*>(spinBuddy(spinId)))
        display->setText(layoutText(m_layout.value(slot)));
}

std::string COptionsDlg::hundredthsText(int hundredths)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%3d", hundredths);
    const std::string field(digits);
    return field.substr(0, 1) + "." + field.substr(1, 2);
}

int COptionsDlg::onSpinStep(int id, int step)
{
    if (id != IdTopSpin && id != IdHeightSpin)
        return 0;
    const bool top = id == IdTopSpin;
    const LayoutSlot slot = top ? BodyTop : BodyHeight;
    const int lower = top ? kTopLower : kHeightLower;
    const int upper = top ? kTopUpper : kHeightUpper;

    // The display, not the button's own position, holds the value: the
    // height goes on past the top of its button's range. Every press moves
    // one hundredth at most, whatever size of step the button asks for.
    auto* display = qobject_cast<QLabel*>(spinBuddy(id));
    int value = layoutValueHundredths(display ? layoutBytes(display->text()) : std::string(m_layout.value(slot)));
    if (step < 0 && value > lower)
        --value;
    else if (step > 0 && value < upper)
        ++value;

    const std::string text = hundredthsText(value);
    m_layout.setValue(slot, text);
    if (display)
        display->setText(layoutText(text));
    return 0;
}

void COptionsDlg::onClicked(int id)
{
    if (id >= IdFirstDateFormat && id <= IdLastDateFormat) {
        m_dateFormat = id - IdFirstDateFormat;
        return;
    }
    switch (id) {
    case IdReset:
        // Every value of the version, the header positions too; the file
        // stays as it is until the window saves the layout.
        loadLayoutDefaults(m_layout, m_cardVersion);
        refreshSpinDisplays();
        break;
    case IdDetails:
        openDetails();
        break;
    case IdPrinter:
        openPrinterSetup();
        break;
    default:
        break;
    }
}

void COptionsDlg::onEditKillFocus(int id)
{
    if (id == IdTopMargin || id == IdLeftMargin)
        validateMargin(id);
}

void COptionsDlg::validateMargin(int fieldId)
{
    std::string& margin = fieldId == IdTopMargin ? m_topMargin : m_leftMargin;
    std::string typed = controlText(fieldId).toStdString();
    if (normalizeLayoutValue(typed))
        margin = typed;
    else
        messageBox(this, tableText(MarginValueMessage));
    // A refused entry gives way to the last margin accepted.
    setControlText(fieldId, QString::fromStdString(margin));
}

void COptionsDlg::onListSelChange(int id)
{
    if (id == IdCardVersion)
        changeCardVersion();
}

void COptionsDlg::changeCardVersion()
{
    const int selected = listSelectedIndex(IdCardVersion);
    if (selected < 0 || selected == m_cardVersion)
        return;
    // The working copy belongs to the version selected until now and is
    // saved to its file at once; Cancel does not take that back. A layout
    // file that cannot be written is not reported: the values are lost.
    static_cast<void>(writeLayoutFile(m_layout, m_cardVersion, m_dataDirectory));
    m_cardVersion = selected;
    loadLayout(m_layout, m_cardVersion, m_dataDirectory);
    refreshSpinDisplays();
}

void COptionsDlg::openDetails()
{
    CLayoutDetailsDlg details(this);
    details.setLayout(m_layout);
    details.setCardVersion(m_cardVersion);
    const int result = m_runDetails ? m_runDetails(details) : details.doModal();
    if (result == kIdOk)
        m_layout = details.layout();
    refreshSpinDisplays();
}

void COptionsDlg::openPrinterSetup()
{
    // The standard set-up is named like the button that opens it.
    const QString title = controlText(IdPrinter).remove(QLatin1Char('&')).simplified();
    const PrinterSetup standard
        = [title](QWidget* parent, QPrinter& printer) { return runPrinterSetupDialog(parent, printer, title); };
    (m_printer ? *m_printer : m_ownPrinter).runSetup(this, m_printerSetup ? m_printerSetup : standard);
}

void COptionsDlg::onOK()
{
    // A margin typed just before OK (Enter in its field) has not lost the
    // focus yet. One not touched since it was shown goes back as it came.
    for (int id : {IdTopMargin, IdLeftMargin}) {
        if (auto* edit = controlAs<QLineEdit>(id); edit && edit->isModified())
            validateMargin(id);
    }
    m_firstNameSort = m_showFirstNameSort && isChecked(IdFirstNameSort);
    CDialog::onOK();
}

int runOptionsDialog(OptionsValues& values, const std::filesystem::path& dataDirectory, CardPrinter& printer,
                     const COptionsDlg::PrinterSetup& printerSetup, QWidget* parent)
{
    COptionsDlg dialog(parent);
    dialog.setValues(values);
    dialog.setDataDirectory(dataDirectory);
    dialog.setPrinter(&printer);
    dialog.setPrinterSetup(printerSetup);
    const int result = dialog.doModal();
    if (result != kIdOk)
        return kIdCancel;
    dialog.getValues(values);
    return kIdOk;
}

} // namespace quorvel
