#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "shop/model/daily_boost_economy_data.h"
#include "shop/window/shop_window.h"

namespace Source {

void RegisterShopClasses(ClassTable& classes) {
    classes.Add<DailyIncomeBoostEconomyData>();
    classes.Add<DailyResourceBoostEconomyData>();
    classes.Add<ShopWindow>();
}

} // namespace Source
