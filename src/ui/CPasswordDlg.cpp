// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CPasswordDlg.h"

#include "app/StringTable.h"
#include "data/CodePage.h"

namespace quorvel {

CPasswordDlg::CPasswordDlg(QWidget* parent) : CDialog(kTemplateId, parent) {}

bool CPasswordDlg::onInitDialog()
{
    setControlText(kTextId, QString::fromUtf8(loadString(PasswordPromptText)));
    return true;
}

void CPasswordDlg::refuse()
{
    const QString sorry = QString::fromUtf8(loadString(PasswordRefused));
    setControlText(kTextId, sorry);
    setTitle(sorry);
    if (m_failedOnce)
        endDialog(kIdCancel);
    m_failedOnce = true;
}

// OK and Enter never accept: a correct text has been accepted already.
void CPasswordDlg::onOK() { refuse(); }

bool CPasswordDlg::matches(const QString& typed) const
{
    // The data holds the password in its 8-bit code page; a typed character
    // that the code page cannot hold can never match.
    std::string bytes;
    if (!encodeText(typed.toStdString(), m_codePage, bytes))
        return false;
    return bytes == m_expectedPassword;
}

void CPasswordDlg::onEditChanged(int id)
{
    // Once the prompt has ended, late edits (a paste still in flight) change nothing.
    if (id != kEditId || hasEnded())
        return;
    if (m_failedOnce)
        refuse();
    const QString typed = controlText(kEditId);
    if (matches(typed)) {
        m_passwordAccepted = true;
        endDialog(kIdOk);
        return;
    }
    if (typed.toUcs4().size() > kMaxPasswordLength)
        refuse();
}

} // namespace quorvel
