// The player's A/B group, from 1 to 100 once it is settled.
#pragma once

#include "core/prelude.h"

namespace Source {

ENGINE_ENUM(GroupIdSource, None, Server, Client);

struct ABTestGroupsModel {
    void Describe(Fields& fields);

    int GroupId = 0;
    GroupIdSource Source{};
    // Names the content override that was last applied.
    std::optional<std::string> ServerGroupInfo;
};

} // namespace Source
