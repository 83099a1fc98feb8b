// Gives the configuration table in the general statistics its defaults, and applies its values.
#pragma once

#include "core/services/service.h"
#include "world/model/game_config.h"

namespace Source {

class GameConfigService : public Service {
public:
    void Init() override;

    // Empty unless the table holds one.
    const Shared<CrossPromoData>& GetCrossPromoData() const { return _crossPromoData; }

private:
    void ParseCrossPromoData(const std::string& text);

    Shared<CrossPromoData> _crossPromoData;
};

} // namespace Source
