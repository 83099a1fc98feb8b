// The windows that follow a purchase with real money: the wait for the store, its failure, and a
// note of success.
#pragma once

#include "ui/model/localization_pair.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
} // namespace Engine

namespace Source {

// Covers the game while the store works on a purchase.
class IapConnectionPopup : public AbstractPopupBase {
public:
    PopupType Type() const override { return PopupType::IapConnectionPopup; }
    bool IsTopMost() const override { return true; }
};

// Both stay drawn in front of the windows that open after them.
class PurchaseErrorPopup : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::OperationFailedPopup; }
    bool IsTopMost() const override { return true; }

    // The text follows a change of language.
    void Set(const LocalizationPair& customText);

private:
    void Update() override;

    Handle<Text> _text;
};

class PurchaseSuccessPopup : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::IapItemPurchasedPopup; }
    bool IsTopMost() const override { return true; }

    void Set(const std::string& customText);

private:
    void Update() override;

    Handle<Text> _text;
};

// Asks the store for the purchases of this account again, where the store can.
class PurchaseRestoreButton : public Component {
public:
    void Describe(Fields& fields) override;

    void Btn_RestorePurchases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRestoreAvailable(bool isAvailable);

    Handle<Button> _button;
    Action<bool> _listener;
};

} // namespace Source
