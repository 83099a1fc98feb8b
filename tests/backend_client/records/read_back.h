// Reads a message and expects the record to write exactly the same text back.
#pragma once

#include "backend_client/records/wire.h"

#include <gtest/gtest.h>

namespace Testing {

template <class T> T ReadBack(std::string_view json) {
    const std::optional<T> record = Corvane::Domain::FromWireText<T>(json);
    EXPECT_TRUE(record.has_value()) << json;
    if (!record) return T{};
    EXPECT_EQ(Corvane::Domain::ToWireText(*record), json);
    return *record;
}

} // namespace Testing
