// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/CardExport.h"

namespace quorvel::exporter {

// Writes the calibration sheet as a PDF: the margins, the card version's
// layout and the language of the profile (margins from the options when
// given), on the options' paper. The congregation data is not read: the
// sheet shows no publisher, so it needs no data password either.
ExportResult exportCalibrationSheet(const ExportOptions& options, const std::filesystem::path& dataDirectory,
                                    const std::filesystem::path& profilePath,
                                    const std::filesystem::path& profileDefaults = {});

} // namespace quorvel::exporter
