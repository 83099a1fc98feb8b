// Records the answer to the consent window, and passes it on to those who track.
#pragma once

#include "core/services/service.h"

namespace Engine {
class Text;
struct PointerEvent;
} // namespace Engine

namespace Source {

class IDFACallService;

class GDPRService : public Service {
public:
    // Preferences that hold 1 once the window, or its predecessor, was answered.
    static constexpr auto GDPR_Key = "GDPRandAD_Accept";
    static constexpr auto GDPR_KeyOLD = "GDPR_Accept";

    void PreInit(EventVariable<int>&) override;

    void Accept();
    void NoThanks();
    void EnableAnalytics() { SetAnalyticsEnabled(true); }
    void DisableAnalytics() { SetAnalyticsEnabled(false); }

    // Runs the action of the link under the pointer, if it has one.
    void PointClick(const Text& text, const PointerEvent& pointer) const;

    // True only in the run in which the player answered.
    bool IsAnalyticsEnabled = false;

private:
    void SetAnalyticsEnabled(bool isEnabled);

    Handle<IDFACallService> _idfaCallService;
    Map<std::string, Action<>> _linkActions;
};

} // namespace Source
