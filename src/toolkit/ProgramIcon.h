// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

#include <vector>

namespace quorvel {

// The program's icon (resource 128): a small index card, in a large and a
// small size. Made when first asked for and shared by every window.
QIcon programIcon();

// The icon's pictures, decoded from the resources once. Unlike the icon,
// they may be asked for on any thread once the application exists.
const std::vector<QImage>& programIconImages();

} // namespace quorvel
