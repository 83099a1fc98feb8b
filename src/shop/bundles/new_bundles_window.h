// Pushes newly opened bundles to the player, one collection after another, and asks before a
// one-time bundle is passed by for good. A view that brings its own skip button shows that one in
// place of the window's, after the same delay.
#pragma once

#include "shop/model/bundle_collections.h"
#include "ui/windows/abstract_popup_base.h"

namespace Source {

class BundleViewContainer;

class NewBundlesWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::NewBundlesWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return _isBackButtonAvailable; }
    void HandleCloseButton() override { OnSkipButtonPressed(); }

    // The first map it is given becomes its own list; later ones are merged into it.
    void Refresh(const Shared<BundleCollectionMap>& args);
    void ShowNextCollection();
    void OnSkipButtonPressed();
    void Skip();
    void ClearContent();
    void ActivateBackButtons(bool active);

    // The collection on screen; empty before the first one, and nothing after a skip.
    const std::optional<BundleCollection>& Shown() const { return _prev; }

private:
    void OnShow(const PopupArgument& args) override;
    void OnHide() override;
    // Writes the bundles on screen again, rather than moving on to the next ones as a showing does.
    void OnLanguageSwitched() override;
    bool IsForThisLocation(const BundleCollection& collection) const;

    bool _isBackButtonAvailable = false;
    Handle<Node> _content;
    List<Handle<Node>> _backButtons;
    float _showDelay = 0;
    List<Handle<BundleViewContainer>> _containers;
    Shared<BundleCollectionMap> _data;
    std::optional<BundleCollection> _prev = BundleCollection();
};

class OneTimeBundleConfirmWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::OneTimeBundleConfirmWindow; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    // Hears the answer; closing the window any other way answers nothing.
    Signal<bool> Confirmed;
    void Result(bool value);

private:
    void MapButtonClickCallbacks() override;
    void OnHide() override;

    Handle<Button> _confirmBtn, _cancelBtn;
};

} // namespace Source
