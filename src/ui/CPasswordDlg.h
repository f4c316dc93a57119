// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/CDialog.h"

#include <string>

namespace quorvel {

// Asks for the password that protects the congregation data. The typed text
// is accepted the moment it equals the password, without OK. One wrong
// attempt is allowed: after a refusal the next change of the text ends the
// prompt.
class CPasswordDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 120;
    static constexpr int kMaxPasswordLength = 13;
    static constexpr int kEditId = 244;
    static constexpr int kTextId = 245;

    explicit CPasswordDlg(QWidget* parent = nullptr);

    // The stored password as bytes of the data's code page, and that code
    // page, so that the typed text can be compared in the same form.
    void setExpectedPassword(const std::string& password, const char* codePage)
    {
        m_expectedPassword = password;
        m_codePage = codePage;
    }

    // True once the typed text has equalled the password.
    bool passwordAccepted() const { return m_passwordAccepted; }
    // True once a wrong attempt has been refused.
    bool failedOnce() const { return m_failedOnce; }

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onEditChanged(int id) override;

private:
    void refuse();
    bool matches(const QString& typed) const;

    std::string m_expectedPassword;
    const char* m_codePage = "CP1252";
    bool m_passwordAccepted = false;
    bool m_failedOnce = false;
};

} // namespace quorvel
