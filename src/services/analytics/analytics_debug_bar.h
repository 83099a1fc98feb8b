// A developer's look at analytics events on the device: buttons that each hold one event, and a bar
// that prints the event whose button was pressed last.
#pragma once

#include "core/prelude.h"
#include "engine/base/process.h"
#include "engine/scene/node.h"
#include "services/model/analytics_event_data.h"

namespace Engine {
class Button;
class SizeFitter;
class Text;
} // namespace Engine

namespace Source {

class FBAnalyticsInfoButton : public Component {
public:
    // Shared by all the buttons.
    struct Selection {
        Signal<AnalyticsEventData> DataSelected;
    };
    static Signal<AnalyticsEventData>& DataSelected() { return Global<Selection>().DataSelected; }

    void Describe(Fields& fields) override;

    void SetTitle(const std::string& value);
    void OnButtonPressed();

    AnalyticsEventData EventData;

private:
    void Awake() override;

    Handle<Text> _title;
};

class AnalyticsInfoBar : public Component {
public:
    void Describe(Fields& fields) override;

    void PrintEventDataInfo(const AnalyticsEventData& eventData);
    // "<b>Title:</b> " and the title, then a "<b>name:</b> value" line for each parameter.
    static std::string Info(const AnalyticsEventData& eventData);

private:
    void Awake() override;
    void OnDestroy() override;
    void RefreshSizeFilter();

    Handle<Text> _content;
    Handle<SizeFitter> _contentSizeFitter;
};

} // namespace Source
