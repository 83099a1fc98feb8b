/*
 * Chooses a resolution and a canvas scale on the frame after the start, and again whenever the
 * screen reports a new size. Both go through `UpdateResolution`, which does nothing while the
 * display's size is unchanged.
 */
#include "core/screen/screen_auto_scaler.h"

#include "core/scene/coroutine_helper.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/input/screen.h"

namespace Source::UI {

namespace {

constexpr float HighestDpi = 350;

float Ratio(int part, int whole) { return static_cast<float>(part) / static_cast<float>(whole); }

} // namespace

void ScreenAutoScaler::Describe(Fields& fields) {
    HARTHOLD_FIELDS(fields, defaultResolution, enable);
}

void ScreenAutoScaler::Start() {
    if (!enable) return;
    _scaler = GetNode().GetComponent<CanvasScaler>();
    _scaler->SetMode(CanvasScaleMode::ConstantPixelSize);
    const Action<> update(this, &ScreenAutoScaler::UpdateResolution);
    CoroutineHelper::NextUpdate(update);
    // A desktop window can be resized.
    Screen::Resized().Add(update);
}

// Works from the display's own size, so that a lowered resolution is never lowered again.
void ScreenAutoScaler::UpdateResolution() {
    if (std::exchange(_display, Screen::DisplaySize()) == Screen::DisplaySize()) return;
    Vec2Int size = _display;
    if (Screen::Dpi() > HighestDpi) {
        // At 700 dpi the excess is 2, so a display of 1440 by 2880 is run at 720 by 1440.
        const float excess = Screen::Dpi() / HighestDpi;
        size = {ToInt(static_cast<float>(size.x) / excess),
                ToInt(static_cast<float>(size.y) / excess)};
        Screen::SetResolution(size.x, size.y);
    }
    // The smaller ratio lets the layout fit both ways: 720 by 1440 against 1080 by 1920 gives 0.67
    // and 0.75, so 0.67 is used.
    _scaler->SetScaleFactor(
        std::min(Ratio(size.y, defaultResolution.y), Ratio(size.x, defaultResolution.x)));
}

} // namespace Source::UI
