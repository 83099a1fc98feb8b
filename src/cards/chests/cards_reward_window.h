// Shows one card of a claim: it grows in, its shard bar fills step by step through every level it
// gained, shards beyond the top fly away as Piastres, and Continue leads on. `CardsRewardService`
// calls `Set` after showing it.
#pragma once

#include "cards/model/card_reward_window_args.h"
#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class ParticleSystem;
class Text;
} // namespace Engine

namespace Source {

class AudioClipShell;
class AudioSceneSpawner;
class CardItemWidget;

class CardsRewardWindow : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::CardsRewardWindow; }
    bool IsTopMost() const override { return true; }

    void Set(const CardRewardWindowArgs& args, RarityType chestRarity);
    void Btn_Continue();
    void SkipAnimation();
    void PlayCardSound(RarityType rarity);
    static std::string GetProgressMessage(int value, int max);

    Signal<> OnContinueClicked;

private:
    void OnHide() override;
    void MapButtonClickCallbacks() override;
    Routine Animate();
    void ShowLevel(int level);
    void ShowBar(float shown, int maxCards);
    void PlaySound(const Shared<AudioClipShell>& shell);

    Handle<CardItemWidget> _cardItem;
    Handle<Text> _titleText, _cardCounterText, _shardCounterText, _levelText, _levelLineText;
    Handle<Text> _descriptionText;
    Handle<Node> _cardCounterHolder, _shardCounterHolder, _newCardHolder, _duplicateHolder;
    Handle<Node> _titleBackground, _descriptionHolder, _petBackPattern, _itemBackPattern;
    Handle<Button> _continueButton, _skipButton;
    Handle<ParticleSystem> _confetti;
    Handle<AudioSceneSpawner> _audioSpawner;
    Shared<AudioClipShell> _shardCountSound;
    List<Shared<AudioClipShell>> _cardSounds;

    CardRewardWindowArgs _args;
    bool _isSkipping = false;
    RoutineHandle _animation;
};

} // namespace Source
