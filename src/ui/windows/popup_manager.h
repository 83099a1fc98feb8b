// Creates each window from "Popups/<type>" when it is first needed and keeps it. The windows on
// screen form a history, which serves the back key and locks the map's input.
#pragma once

#include "core/scene/scene_singleton.h"
#include "ui/windows/popup.h"

namespace Engine {
class Canvas;
class RectTransform;
} // namespace Engine

namespace Corvane::PopupSystem {

class PopupManager : public SceneSingleton<PopupManager>, public IPopupManager {
public:
    void Describe(Fields& fields) override;

    // Loads the window when needed. Empty for a type without a template.
    Handle<IPopup> GetPopupByType(PopupType type) override;
    template <class T> Handle<T> GetPopupByType(PopupType type) {
        return GetPopupByType(type).As<T>();
    }

    // Loads the templates of the windows that are slow to build, so that their first opening only
    // has to clone them; and builds the windows whose pictures are slow to draw, closed, and has
    // their pictures rasterised, so that their first opening finds them ready. The boot calls it
    // while the loading screen shows.
    void PreloadTemplates();
    // The windows one tap away from the inn, built closed while no window shows, one a frame once
    // the frame before had nothing of its own to rasterise; their pictures are then rasterised in
    // the background.
    int NearPopupsPrepared() const { return _nearPrepared; }
    // Then the templates of the windows that a tap on the inn's buildings opens are loaded, one a
    // frame, so that their first opening only has to clone them.
    int NearTemplatesLoaded() const { return _nearTemplatesLoaded; }

    // This form puts the window into the history even when it refuses to open.
    void ShowPopup(PopupType type) override;
    void ShowPopup(PopupType type, PopupArgument args) override;
    void ShowPopupWithTimer(PopupType type, float timer, PopupArgument args = {}) override;
    void HidePopupByType(PopupType type) override;

    // A closing window counts until its transition has ended.
    bool IsPopupShowed(PopupType type) const;
    bool IsAnyPopupShowed(const List<PopupType>& exceptionList = {}) const;
    // The HUD, and what passes over the screen by itself.
    static List<PopupType> OverTheScreen();
    // A window shows over the inn: any but those.
    bool IsScreenTaken() const;
    PopupType GetLastOpenPopupType() const { return _lastOpenPopupType; }

    // The windows on screen that answer the back key, oldest first.
    List<Handle<IPopup>> GetIsBackPopups() const;
    void CloseAllEscapables();
    void CloseLastOpenedPopup();
    void OnBackButtonPress();

    // The parent of the windows.
    const Handle<RectTransform>& GetCanvas() const { return _canvas; }

    // Parents for widgets that stand in the world, and for those drawn over every window.
    Handle<Canvas> WorldCanvas;
    Handle<Canvas> ScreenCanvas;
    Signal<> OnClosePopup;

private:
    void OnDisable() override;
    void Update() override;

    void LoadPopup(PopupType type);
    void LoadTemplateOf(PopupType type);
    void PrepareNear();
    void PrepareNearPopup(PopupType type);
    void AddToHistory(PopupType type);
    void RemoveFromHistory(PopupType type);
    void SetMapInputLocked(bool isLocked);

    Handle<RectTransform> _canvas;
    List<PopupType> _preloadedPopups;
    List<PopupType> _preparedPopups;
    List<PopupType> _nearPopups;
    List<PopupType> _nearTemplates;
    int _nearPrepared = 0;
    int _nearTemplatesLoaded = 0;
    Map<PopupType, Handle<IPopup>> _popups;
    List<Handle<IPopup>> _popupHistory;
    PopupType _lastOpenPopupType = PopupType::None;
};

} // namespace Corvane::PopupSystem

namespace Source {
using Corvane::PopupSystem::PopupManager;
}
