// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CongregationWriter.h"

#include <cstdint>
#include <string>

namespace quorvel::testing {

// A publisher of a test congregation: name, number and group, the rest
// left as the writer's defaults.
inline datawriter::PublisherSpec person(const std::string& first, const std::string& last, std::uint16_t id,
                                        std::int8_t group = 1)
{
    datawriter::PublisherSpec p;
    p.firstName = first;
    p.lastName = last;
    p.publisherId = id;
    p.groupNumber = group;
    return p;
}

} // namespace quorvel::testing
