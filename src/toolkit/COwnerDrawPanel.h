// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace quorvel {

class CDialog;

// A template control whose drawing the program does itself. Without an
// owner it draws nothing; with one, each paint goes to the dialog's
// onPaintPanel with the control's number.
class COwnerDrawPanel : public QWidget {
    Q_OBJECT
public:
    explicit COwnerDrawPanel(QWidget* parent = nullptr);

    void setOwner(CDialog* dialog, int controlId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDialog* m_owner = nullptr;
    int m_controlId = -1;
};

} // namespace quorvel
