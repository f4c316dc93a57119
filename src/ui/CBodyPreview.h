// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/CPreviewPanel.h"

namespace quorvel {

// The card body preview of the card window (panel 129).
class CBodyPreview : public CPreviewPanel {
    Q_OBJECT
public:
    using CPreviewPanel::CPreviewPanel;
};

} // namespace quorvel
