#pragma once

#include <QIcon>

namespace quorvel {

// The program's icon (resource 128): a small index card, in a large and a
// small size. Made when first asked for and shared by every window.
QIcon programIcon();

} // namespace quorvel
