// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/CPreviewPanel.h"

namespace quorvel {

// The card header preview of the card window (panel 1006).
class CHeaderPreview : public CPreviewPanel {
    Q_OBJECT
public:
    using CPreviewPanel::CPreviewPanel;
};

} // namespace quorvel
