// Seasonal decoration placed in the location scenes: holders for props, and the container that
// gathers the holders of one season.
#pragma once

#include "core/prelude.h"
#include "core/scene/caching_object.h"
#include "engine/scene/component.h"

namespace Source {

ENGINE_ENUM(TimeLimitedPropType, None, Standing1, Standing2, Standing3, Standing4, Standing5,
            Standing6, Standing7, Standing8, Standing9, Standing10, Standing11, Standing12,
            Hanging1, Hanging2, Hanging3, Hanging4, Hanging5, Group1, Group2, Group3, Group4,
            Wall1);

ENGINE_ENUM(TimeLimitedEventType, None, Halloween, Christmas, NewYear, ChineseNewYear, Easter);

class TimeLimitedProp : public Component {
public:
    void Describe(Fields& fields) override;

    // Hangs the prop under the holder.
    void SetProp(Node& prop);
    // Destroys every prop under the holder, the last first.
    void RemoveProp();

    TimeLimitedPropType PropType = TimeLimitedPropType::None;
    Handle<Node> PropHolder;
};

class TimeLimitedPropsContainer : public Component, public ICachingObject {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override { CacheFromEditor(); }

    // Every holder under the root of the scene that holds the container.
    void CacheFromEditor() override;
    void SetProps() {}

    TimeLimitedEventType EventType() const { return _eventType; }
    const List<Handle<TimeLimitedProp>>& PropViews() const { return _propViews; }

private:
    TimeLimitedEventType _eventType = TimeLimitedEventType::None;
    List<Handle<TimeLimitedProp>> _propViews;
};

} // namespace Source
