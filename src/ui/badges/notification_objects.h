// The badge widgets. Those with "_types" follow the shared table of badges, and show while any of
// their kinds is on.
#pragma once

#include "engine/scene/node.h"
#include "ui/model/ui_notification_type.h"

namespace Engine {
class Image;
class TweenAnimation;
} // namespace Engine

namespace Source {

class AbstractNotificatioObject : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void SetState(bool value) = 0;

protected:
    void Awake() override;
    void OnEnable() override { Check(); }
    void OnDestroy() override;

private:
    void Check();

    List<UINotificationType> _types;
};

class NotificationObject : public AbstractNotificatioObject {
public:
    void Describe(Fields& fields) override;
    void SetState(bool value) override;

private:
    Handle<Node> _target;
};

class UINotificationBar : public AbstractNotificatioObject {
public:
    void Describe(Fields& fields) override;
    void SetState(bool value) override;
    void RestartAnimation();

private:
    void Awake() override;

    Handle<Image> _notificationIcon;
    Handle<TweenAnimation> _tweenAnimation;
    bool _useAnimation = true;
    List<Handle<Node>> _customObjects;
};

// A badge that its holder switches.
class CardNotification : public Component {
public:
    void Describe(Fields& fields) override;
    void SetState(bool value);
    void RestartAnimation();

private:
    void Awake() override;

    Handle<Image> _notificationIcon;
    Handle<TweenAnimation> _tweenAnimation;
    bool _useAnimation = true;
};

// Restarts the tween animation on its own node.
class UINotificationAnimationHelper : public Component {
public:
    void Describe(Fields& fields) override;
    void RestartAnimation();
};

} // namespace Source
