// The stars of a regular location, and the way to its next one. A new star lights up only when its
// effect has flown in; a tap asks for the cheapest upgrade.
#pragma once

#include "ui/elements/ui_element.h"
#include "world/model/location_type.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Source {

struct EventLocationLoaded;

class LocationStarsWidget : public UIElement {
public:
    void Describe(Fields& fields) override;

    // How full the bar is between two stars: 1 on a threshold, and 0 beyond the last.
    static float CulculateCurrentStarProgress(float progress);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLocationLoaded(const EventLocationLoaded& e);
    void ShowLocation(LocationType type);
    void OnProgressChanged(float progress);
    void RedrawStars();
    void RequestCheapUpgrade();

    Handle<Node> _root;
    Handle<Image> _progressImage;
    List<Handle<Node>> _stars;
    Handle<Button> _clickButton;
    Handle<Text> _debugProgressText;
    int _starValue = 0;
};

} // namespace Source
