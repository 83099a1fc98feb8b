/*
 * Registers types tied to outside services: ads, analytics, cross promotion, consent and version
 * prompts, support and profanity filtering. They are added in one unconditional pass to the
 * caller's table.
 */
#include "core/prelude.h"
#include "engine/data/class_table.h"
#include "services/ads/ui_ads_button.h"
#include "services/analytics/analytics_debug_bar.h"
#include "services/bridges/profanity_filter.h"
#include "services/bridges/support_service.h"
#include "services/cross_promo/cross_promo_button_widget.h"
#include "services/cross_promo/cross_promo_window.h"
#include "services/prompts/gdpr_window.h"
#include "services/prompts/new_version_window.h"

namespace Source {

void RegisterServicesClasses(ClassTable& classes) {
    classes.Add<AnalyticsInfoBar>();
    classes.Add<CrossPromoButtonWidget>();
    classes.Add<FBAnalyticsInfoButton>();
    classes.Add<CrossPromoWindow>();
    classes.Add<GDPRWindow>();
    classes.Add<NewVersionWindow>();
    // ProfanityFilter and SupportService come from headers under services/bridges and go through
    // the same Add call as the windows and buttons, with no extra arguments or setup at this
    // point.
    classes.Add<ProfanityFilter>();
    classes.Add<SupportService>();
    classes.Add<UIAdsButton>();
}

} // namespace Source
