// What a widget says about its own size: to the layout above it, or by fitting its content.
#pragma once

#include "engine/widgets/widget.h"

namespace Engine {

class LayoutElement final : public Widget {
public:
    bool IsIgnored() const { return _isIgnored; }
    void SetIgnored(bool isIgnored);
    std::optional<float> PreferredSize(Axis axis) const { return LimitsOf(axis).Preferred; }
    void SetPreferredSize(Axis axis, std::optional<float> size);
    void SetMinSize(Axis axis, float size);
    void SetFlex(float flex);

    LayoutSize Constrain(Axis axis, LayoutSize size) const;
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Limits {
        float Min = 0;
        std::optional<float> Preferred, Max;
    };

    void MarkChanged();
    const Limits& LimitsOf(Axis axis) const { return axis == Axis::Horizontal ? _width : _height; }
    Limits& LimitsOf(Axis axis) { return axis == Axis::Horizontal ? _width : _height; }

    Limits _width, _height;
    float _flex = 0;
    bool _isIgnored = false;
};

// Sizes its rectangle to the content, whatever its anchors.
class SizeFitter final : public Widget {
public:
    bool Fits(Axis axis) const { return axis == Axis::Horizontal ? _fitsWidth : _fitsHeight; }
    void SetFits(Axis axis, bool fits);

    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;

private:
    bool _fitsWidth = false;
    bool _fitsHeight = true;
};

} // namespace Engine
