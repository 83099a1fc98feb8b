// Asks once for consent to the use of data. It lies in the scene and shows itself, rather than
// through the window manager, and destroys itself as soon as there is an answer.
#pragma once

#include "engine/widgets/input/pointer_handlers.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
}

namespace Source {

class GDPRService;

class GDPRWindow : public AbstractPopupBase,
                   public IPointerClickHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::GDPRWindow; }
    bool IsTopMost() const override { return true; }

    // The window stays in the scene until it is answered, and then removes itself; what would
    // show over it or answer the back key waits while it is there.
    static bool IsAsking();

    void OnAcceptClicked();
    void NoThanksClicked();

    void OnPointerClick(const PointerEvent& pointer) override;
    // A link is coloured for as long as it is pressed.
    void OnPointerDown(const PointerEvent& pointer) override;
    void OnPointerUp(const PointerEvent& pointer) override;

protected:
    void OnAwake() override;
    void OnStart() override;

private:
    void FillTexts(bool isOldUser);
    void OpenPanel();
    void CloseWith(void (GDPRService::*answer)());
    void DestroyWindow();

    Handle<Text> _title;
    Handle<Text> _body;
    Handle<Text> _acceptCaption;
    Handle<Node> _noThanksButton;
    bool _blocked = false;
    bool _destroyed = false;
};

} // namespace Source
