// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout/CardLayout.h"

#include <functional>
#include <string>

namespace quorvel {

// The copies of the window's values that the Options dialog works on. The
// window takes them back only when the dialog ends with OK.
struct OptionsValues {
    int dateFormat = 0;
    std::string topMargin;
    std::string leftMargin;
    bool firstNameSort = false;
    bool portuguese = false;
    int cardVersion = 0;
    bool fullCard = false;
    CardLayout layout;
};

// Runs the Options dialog on the copies; returns kIdOk or kIdCancel.
using OptionsRunner = std::function<int(OptionsValues& values)>;

} // namespace quorvel
