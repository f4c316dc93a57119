// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/TempDir.h"

#include "CongregationWriter.h"
#include "data/PublisherFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorvel::testing {

// A fresh directory per test, removed afterwards; the readers are pointed
// at it so that no test touches the source tree or the current directory.
class DataDirTest : public TempDirTest {
protected:
    void write(const char* name, const std::vector<std::uint8_t>& bytes) const
    {
        datawriter::writeFile(dir / name, bytes);
    }
};

inline datawriter::PublisherSpec publisher(std::string first, std::string last, std::uint16_t id)
{
    datawriter::PublisherSpec p;
    p.firstName = std::move(first);
    p.lastName = std::move(last);
    p.publisherId = id;
    return p;
}

inline std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

} // namespace quorvel::testing
