// Components through which a template opens windows without code of its own.
#pragma once

#include "engine/scene/node.h"
#include "ui/model/popup_type.h"

namespace Engine {
class Button;
}

namespace Source::UI {

// Shows and hides windows, by request or together with its own activity.
class UIElementCaller : public Component {
public:
    void Describe(Fields& fields) override;

    void Open();
    void Close();

    List<PopupType> TargetsType;
    bool OpenOnEnable = false;
    bool CloseOnDisable = false;
    std::string ArgumentOnOpen;

private:
    void OnEnable() override;
    void OnDisable() override;
};

// Makes a button ask the feature that owns a window to open it.
class UIShowPopupButtonRequester : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnLoaded() override;
    void OnEnable() override;
    void OnDisable() override;
    void RequestWindow();

    PopupType _popupTypeForOpenRequest = PopupType::None;
    Handle<Button> _button;
};

} // namespace Source::UI
