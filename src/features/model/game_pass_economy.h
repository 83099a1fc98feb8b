// The ladder of a season pass: rows of rewards, each on the free or the paid track, with the
// global stars that they ask for. Rows of equal requirement form one level.
#pragma once

#include "state/model/balance/economy_file.h"
#include "state/model/rewards/reward_array.h"

namespace Source {

struct GamePassLevelData {
    void Describe(Fields& fields);

    // The reward's identity, under which its claim is saved.
    int Index = 0;
    int Requirement = 0;
    bool IsFree = false;
    Shared<Source::RewardArray> RewardArray = Make<Source::RewardArray>();
};

// Loaded by the name of its pass type.
class BaseGamePassEconomy : public EconomyFile {
public:
    void Describe(Fields& fields) override;

    List<Shared<GamePassLevelData>> Data;
};

} // namespace Source
