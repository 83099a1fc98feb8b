// What a window shows for a reward.
#pragma once

#include "core/prelude.h"
#include "engine/data/media.h"
#include "ui/model/localization_pair.h"

namespace Engine {
class Node;
}

namespace Source {

struct RewardItemData {
    virtual ~RewardItemData() = default;

    Sprite Icon;
    Sprite Background;
    LocalizationPair Title;
    LocalizationPair Description;
};

// A reward that is worth some time of income or production.
struct RewardItemInHData : RewardItemData {
    Handle<Node> TimeBoosterWidgetPrefab;
    // In minutes.
    int AmountOfTime = 0;
};

} // namespace Source
