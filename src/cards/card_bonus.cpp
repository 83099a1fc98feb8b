#include "cards/card_bonus.h"

#include "engine/platform/application.h"
#include "ui/localization/lang.h"
#include "world/model/building_types.h"

namespace Source {
namespace {

// These bonuses shorten a wait or lower a price.
bool IsReduction(CardBonusType type) {
    using enum CardBonusType;
    return List{CustomerArrivalSpeed, SalaryCost,       BuildingPriceCost,    HireEmployeeCost,
                VipPatronSpawnRate,   RoomUpgradesCost, CooksSalaryReduction, SupervisorSalaryCost}
        .Contains(type);
}

} // namespace

std::string CardBonus::GetBonusDescription() const {
    std::string subject =
        Lang::Get(Format("Card_Bonus_{0}", static_cast<int>(BonusType())), ESheet::Cards);
    if (CardTypeGroup() == Source::CardTypeGroup::Supervisor)
        subject = Format(Lang::Get("ServiceType_Bonus", ESheet::Cards),
                         Lang::Get("ServiceType_" + NameOf(_level->BuildingType), ESheet::Cards),
                         subject);
    const float value = BonusValue() == 0 ? MinBonus : BonusValue();
    // The per cent sign stands where the device's culture sets it: "+9%", "+9 %" in French.
    return Format(
        "{0} {1}{2}", subject, IsReduction(BonusType()) ? "-" : "+",
        Outside<Application>().LocalPercent(ToFixed(static_cast<double>(value * 100), 0)));
}

} // namespace Source
