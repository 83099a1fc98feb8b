// The developer's overlay bars: one to step through the languages, one to let the camera follow
// the characters for a video, and a log of the tutorial. Each starts hidden.
#pragma once

#include "core/events/buses.h"
#include "core/scene/scene_singleton.h"

namespace Engine {
class Text;
}

namespace Source {

class DebugLanguageBar : public SingletonBehaviour<DebugLanguageBar> {
public:
    void Describe(Fields& fields) override;

    void SetState(bool isShown);
    void SwitchState() { SetState(!_isShown); }
    void PressPrev();
    void PressNext();

    Handle<Text> Title;
    Handle<Node> Content;

protected:
    void Awake() override;

private:
    void ShowLanguage();

    bool _isShown = false;
};

class DebugVideoBar : public SingletonBehaviour<DebugVideoBar> {
public:
    void Describe(Fields& fields) override;

    void SetState(bool isShown);
    void SwitchState() { SetState(!_isShown); }
    void PressFollow();
    void PressStop();

    Handle<Node> Content;

protected:
    void Awake() override;

private:
    bool _isShown = false;
};

class DebugTutorialWidget : public SingletonBehaviour<DebugTutorialWidget> {
public:
    void Describe(Fields& fields) override;

    void SwitchState();
    void AddTutorialDebug(const std::string& message);

protected:
    void Awake() override;
    void OnDestroy() override { _subscriptions.Release(); }

private:
    Handle<Node> _content;
    Handle<Text> _currentTutorText;
    Subscriptions _subscriptions;
};

} // namespace Source
