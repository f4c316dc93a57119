// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/CardLayout.h"
#include "toolkit/CDialog.h"

#include <set>

namespace quorvel {

// Every value of one card version's layout as a text field: the X and Y of
// the twelve header items, the top and height of the monthly figures and
// the seven column positions. The caller copies a layout in, runs the
// dialog and copies the layout back after OK.
class CLayoutDetailsDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 131;
    // The one private message this dialog posts to itself: check a field
    // once its focus change has finished. The toolkit delivers it to
    // onPrivateMessage with the field's number as its value.
    static constexpr int kFirstPrivateMessage = 0x0400;
    static constexpr int kValidateFieldMessage = kFirstPrivateMessage + 100;

    enum ControlId : int {
        IdFirstX = 1031, // header item k: X in 1031 + k, Y in 1043 + k
        IdFirstY = 1043,
        IdLastY = 1054,
        IdReset = 1064,
        IdBodyTop = 1066,
        IdBodyHeight = 1067,
        IdFirstColumn = 1068, // columnX[j] in 1068 + j
        IdHiddenColumn = 1073,
        IdRemarksColumn = 1074,
        IdLabelVideos = 1075,
        IdLabelPlacements = 1076,
        IdLabelColumn3 = 1077,
        IdLabelColumn4 = 1078,
        IdLabelColumn5 = 1079,
    };

    explicit CLayoutDetailsDlg(QWidget* parent = nullptr);

    // The layout the fields show and, after OK, hold; the card version it
    // belongs to names the dialog and chooses the defaults.
    void setLayout(const CardLayout& layout) { m_layout = layout; }
    const CardLayout& layout() const { return m_layout; }
    void setCardVersion(int cardVersion) { m_cardVersion = cardVersion; }
    int cardVersion() const { return m_cardVersion; }

    // The layout slot a field shows, -1 for any other control.
    static int fieldSlot(int id);
    // The 33 fields in the order they are filled and read back.
    static const std::vector<int>& fieldIds();

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onClicked(int id) override;
    void onEditKillFocus(int id) override;
    void onPrivateMessage(int value) override;

private:
    void fillFields();
    // Normalises the field's text in place; on refusal shows the message,
    // leaves the text and gives the field the focus again.
    bool validateField(int id);

    // Fields whose check has been posted and not yet run. OK checks every
    // field itself, so checks still on their way then have nothing to do.
    std::set<int> m_pendingChecks;
    CardLayout m_layout;
    int m_cardVersion = 0;
};

} // namespace quorvel
