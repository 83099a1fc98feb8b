/*
 * Stores that the player answered and passes the answer on. Both answers write the same 1, so the
 * preference tells that there was an answer, not which one; the difference goes to the IDFA
 * service as true or false.
 */
#include "services/prompts/gdpr_service.h"

#include "engine/platform/kits/social_network.h"
#include "engine/platform/preferences.h"
#include "engine/widgets/input/pointer_handlers.h"
#include "engine/widgets/text.h"
#include "services/bridges/idfa_call_service.h"

namespace Source {

void GDPRService::PreInit(EventVariable<int>&) {
    _idfaCallService = Get::Service<IDFACallService>();
}

void GDPRService::Accept() {
    Outside<IPreferences>().SetInt(GDPR_Key, 1);
    EnableAnalytics();
    _idfaCallService->GameRequestResult(true);
}

void GDPRService::NoThanks() {
    Outside<IPreferences>().SetInt(GDPR_Key, 1);
    _idfaCallService->GameRequestResult(false);
    EnableAnalytics();
}

void GDPRService::SetAnalyticsEnabled(bool isEnabled) {
    IsAnalyticsEnabled = isEnabled;
    ISocialNetwork& network = Outside<ISocialNetwork>();
    // The flag above is set in any case, but the network hears of it only if it is initialized by
    // now.
    if (network.IsInitialized()) network.SetAutoLogAppEventsEnabled(isEnabled);
}

void GDPRService::PointClick(const Text& text, const PointerEvent& pointer) const {
    if (const auto link = text.LinkAt(pointer.Position)) _linkActions.GetOr (*link)();
}

} // namespace Source
