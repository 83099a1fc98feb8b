// Adds the hourly production of the working production buildings to the stock.
#pragma once

#include "core/services/service.h"
#include "state/model/events/resource_events.h"

namespace Source {

class ResourceIncomeSystem : public Service {
public:
    void Init() override;

private:
    void ProduceHour();

    List<Shared<IResourceIncomeObject>> _producers;
};

} // namespace Source
