// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CLayoutDetailsDlg.h"

#include "app/StringTable.h"
#include "layout/LayoutValue.h"

#include <QAccessible>
#include <QLineEdit>

#include <string>

namespace quorvel {

namespace {

QString tableText(int id) { return QString::fromUtf8(loadString(id)); }

// Layout texts are single-byte characters; Latin-1 keeps one character per
// byte both ways, so a value read from a file comes back byte for byte.
QString layoutText(std::string_view bytes) { return QString::fromLatin1(bytes.data(), qsizetype(bytes.size())); }
std::string layoutBytes(const QString& text) { return text.toLatin1().toStdString(); }

} // namespace

CLayoutDetailsDlg::CLayoutDetailsDlg(QWidget* parent) : CDialog(kTemplateId, parent)
{
    // Each header item has two fields on its row, under the captions "X"
    // and "Y": a screen reader says the row's label and the column.
    for (int k = 0; k <= IdLastY - IdFirstY; ++k) {
        QWidget* x = control(IdFirstX + k);
        QWidget* y = control(IdFirstY + k);
        QAccessibleInterface* named = x ? QAccessible::queryAccessibleInterface(x) : nullptr;
        const QString row = named ? named->text(QAccessible::Name) : QString();
        if (row.isEmpty() || !y)
            continue;
        x->setAccessibleName(row + QStringLiteral(" X"));
        y->setAccessibleName(row + QStringLiteral(" Y"));
    }
}

int CLayoutDetailsDlg::fieldSlot(int id)
{
    if (id >= IdFirstX && id < IdFirstY)
        return 2 * (id - IdFirstX);
    if (id >= IdFirstY && id <= IdLastY)
        return 2 * (id - IdFirstY) + 1;
    if (id == IdBodyTop)
        return BodyTop;
    if (id == IdBodyHeight)
        return BodyHeight;
    if (id >= IdFirstColumn && id <= IdRemarksColumn)
        return columnX(id - IdFirstColumn);
    return -1;
}

const std::vector<int>& CLayoutDetailsDlg::fieldIds()
{
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (int k = 0; k < kHeaderItemCount; ++k) {
            all.push_back(IdFirstX + k);
            all.push_back(IdFirstY + k);
        }
        all.push_back(IdBodyTop);
        all.push_back(IdBodyHeight);
        for (int j = 0; j < kColumnCount; ++j)
            all.push_back(IdFirstColumn + j);
        return all;
    }();
    return ids;
}

bool CLayoutDetailsDlg::onInitDialog()
{
    // The template names the old columns (books, brochures, magazines); the
    // card counts placements and video showings, and the fifth column is
    // neither printed nor offered.
    setControlText(IdLabelPlacements, tableText(PlacementsCaption));
    setControlText(IdLabelVideos, tableText(VideoShowingsCaption));
    setControlText(IdLabelColumn3, controlText(IdLabelColumn4));
    setControlText(IdLabelColumn4, controlText(IdLabelColumn5));
    showControl(IdLabelColumn5, false);
    showControl(IdHiddenColumn, false);

    fillFields();

    const QString versionName = tableText(CardVersionNameFirst + m_cardVersion);
    setTitle(tableText(LayoutDetailsTitle) + QStringLiteral(" - ") + versionName);
    setControlText(IdReset, tableText(LayoutDefaultsButton) + QStringLiteral(" - ") + versionName);
    return true;
}

void CLayoutDetailsDlg::fillFields()
{
    for (int id : fieldIds())
        setControlText(id, layoutText(m_layout.value(fieldSlot(id))));
}

void CLayoutDetailsDlg::onEditKillFocus(int id)
{
    // The remarks column (1074) is checked like every other field: a value
    // that cannot be read as inches would misplace the remarks as surely as
    // any figure. The hidden field never has the focus.
    if (fieldSlot(id) < 0 || hasEnded())
        return;
    // Checked only once the focus has settled, so a refusal can give the
    // focus back without fighting the move the user just made.
    m_pendingChecks.insert(id);
    postPrivateMessage(id);
}

void CLayoutDetailsDlg::onPrivateMessage(int value)
{
    // A check may arrive after OK or Cancel ended the dialog, or after OK
    // checked the field itself: then there is nothing left to check.
    if (hasEnded() || m_pendingChecks.erase(value) == 0)
        return;
    validateField(value);
}

bool CLayoutDetailsDlg::validateField(int id)
{
    std::string text = layoutBytes(controlText(id));
    if (normalizeLayoutValue(text)) {
        setControlText(id, layoutText(text));
        return true;
    }
    messageBox(this, tableText(MarginValueMessage));
    focusControl(id);
    return false;
}

void CLayoutDetailsDlg::onClicked(int id)
{
    if (id == IdReset) {
        loadLayoutDefaults(m_layout, m_cardVersion);
        fillFields();
    }
}

void CLayoutDetailsDlg::onOK()
{
    // A field edited and not yet checked (Enter pressed in it, or OK clicked
    // before its check arrived) is checked now: stored as typed, "1.5" would
    // print at 1.05 inches. A refusal keeps the dialog open on that field.
    // Fields left as they were filled are stored as they stand, so values
    // from a layout file reach it again byte for byte, the hidden column's
    // among them.
    m_pendingChecks.clear();
    for (int id : fieldIds()) {
        auto* edit = controlAs<QLineEdit>(id);
        if (edit && edit->isModified() && !validateField(id))
            return;
    }
    for (int id : fieldIds())
        m_layout.setValue(fieldSlot(id), layoutBytes(controlText(id, kLayoutSlotSize)));
    CDialog::onOK();
}

} // namespace quorvel
