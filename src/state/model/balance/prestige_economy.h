// The prestige ranks: what each costs in stars, what it pays and the story around it.
#pragma once

#include "quests/model/quest_data.h"
#include "state/model/balance/economy_file.h"
#include "state/model/rewards/reward_array.h"

namespace Source {

// Reaching rank `PrestigeLevel` from the one below it.
struct PrestigeData {
    void Describe(Fields& fields);

    // -1 asks for every star of every regular location.
    int RequireStars = 0;
    int PrestigeLevel = 0;
    Shared<RewardArray> Reward = Make<RewardArray>();
    // The lines of the start play before the rank-up, those of the end after it.
    List<StoryTaskAction> Actions;
};

class PrestigeEconomy : public EconomyFile {
public:
    void Describe(Fields& fields) override;

    // The rank's record, or the last one for a rank beyond the table. Throws for an empty table.
    const Shared<Source::PrestigeData>& GetPrestigeData(int level) const;
    // The global stars that rank `level` asks for, with this many regular locations.
    int GetRequireStars(int level, int regularLocationCount) const;

    List<Shared<Source::PrestigeData>> PrestigeData;
};

} // namespace Source
