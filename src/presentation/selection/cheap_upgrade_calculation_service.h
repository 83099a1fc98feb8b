// Answers "what next?": the cheapest upgrade that coins buy, else the cheapest building.
#pragma once

#include "core/services/service.h"

namespace Source {

class CheapUpgradeCalculationService : public Service {
public:
    void Init() override;

private:
    void OnRequest();
};

} // namespace Source
