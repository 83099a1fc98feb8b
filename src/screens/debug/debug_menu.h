// The developer's menu: cheats for currencies, time, progress, buildings, locations, managers, the
// merge board and the season pass. Each command calls the same services as the game, and skips
// prices and conditions.
#pragma once

#include "ui/windows/abstract_popup_base.h"

namespace Engine {
class Text;
class TextField;
class Toggle;
} // namespace Engine

namespace Source {

class LocationEconomy;

class DebugMenu : public AbstractPopupBase {
public:
    void Describe(Fields& fields) override;

    PopupType Type() const override { return PopupType::DebugMenu; }
    bool IsTopMost() const override { return true; }
    bool IsBackButtonAvailable() const override { return true; }

    // What buying every building and raising every upgrade of a location costs in coins.
    static float LocationCost(const LocationEconomy& economy);

    void Btn_AddCoins();
    void Btn_AddGems();
    void Btn_RedeemCode();
    void Btn_SkipTime();
    void Btn_CollectAllHartholdPass();
    void Btn_CleanIapHistory();
    void Btn_SpeedUp();
    void Btn_ResetProgress();
    void Btn_SkipNight();
    void Btn_TestSafeArea();
    void Btn_Orientation();
    void Btn_UpgradeBuildings();
    void Btn_UnlockAllLocations();
    void Btn_BuyAllBuildings();
    void Btn_HireAllEmployees();
    void Btn_SwitchLanguage();
    void Btn_ShowVideoBar();
    void Btn_ShowTutorialBar();
    void Btn_ShowLogViewer();
    void Btn_DisableManagers();
    void Btn_ResetMerge();
    void Btn_LogException();

    Handle<TextField> CoinsInputField, GemsInputField, MinuteInputField, SpeedInputField,
        RedeemCodeField;
    // Nothing reads it.
    Handle<Toggle> SkipTutorOnProgressReset;

protected:
    void OnShow(const PopupArgument& args) override;

private:
    // Empty unless the whole field is a whole number.
    static std::optional<int> WholeNumber(const Handle<TextField>& field);

    Handle<Text> _debugLocationProgress;
};

} // namespace Source
