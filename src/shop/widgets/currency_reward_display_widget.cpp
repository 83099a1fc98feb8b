/*
 * Closes both currency lines before it opens the one that belongs to the reward, so a widget used
 * again for another reward never keeps the old amount open beside the new one.
 */
#include "shop/widgets/currency_reward_display_widget.h"

#include "core/text/string_utils.h"
#include "engine/data/codec.h"
#include "screens/widgets/info_line_widget.h"

namespace Source {

void CurrencyRewardDisplayWidget::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields.Required, _softCurrencyWidget, _hardCurrencyWidget);
}

void CurrencyRewardDisplayWidget::Set(RewardType type, int amount) {
    _softCurrencyWidget->Close(true);
    _hardCurrencyWidget->Close(true);
    if (type != RewardType::SoftCurrency && type != RewardType::HardCurrency) return;

    InfoLineWidget& line =
        type == RewardType::SoftCurrency ? *_softCurrencyWidget : *_hardCurrencyWidget;
    line.Open(true);
    line.SetText(StringUtils::GetNumberWithCommas(amount));
}

} // namespace Source
