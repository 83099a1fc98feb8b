// Named colours that many renderers share, so that one change recolours them all.
#pragma once

#include "engine/data/codec.h"

namespace Engine {

class Material : public Asset {
public:
    // A material of one renderer's own, which follows `base` except for the colours set on it.
    static Shared<Material> Over(Shared<Material> base);

    void Describe(Fields& fields) override;

    // White for a name that is not set.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color color);

    // The product of all colours but the glow.
    Color Tint() const;
    // How much the picture is brightened, from 0 to 1: the red part of the colour named "GlowBy".
    float Glow() const;

private:
    // True when a layer between this one and `layer`, leaving `layer` out, sets that colour.
    bool IsSetAbove(const Material& layer, const std::string& name) const;

    Shared<Material> _base;
    Map<std::string, Color> _colors;
    std::string _glowBy = "_BlinkStrength";
};

// Values that any material may read.
struct MaterialGlobals {
    Map<std::string, Vec3> Vectors;
};

} // namespace Engine
