#include "engine/stage/material.h"

namespace Engine {

Shared<Material> Material::Over(Shared<Material> base) {
    const Shared<Material> own = Make<Material>();
    if (base) own->_glowBy = base->_glowBy;
    own->_base = std::move(base);
    return own;
}

void Material::Describe(Fields& fields) {
    fields("Base", _base);
    fields("Colors", _colors);
    fields("GlowBy", _glowBy);
}

Color Material::GetColor(const std::string& name) const {
    return _colors.GetOr(name, _base ? _base->GetColor(name) : Color::White());
}

void Material::SetColor(const std::string& name, Color color) { _colors.Set(name, color); }

// Each name counts once, from the nearest layer that sets it. A stage asks for the tint whenever
// the material changes from one sprite to the next, so the layers above are searched in place
// rather than gathering the names counted so far.
Color Material::Tint() const {
    Color tint;
    for (const Material* layer = this; layer; layer = layer->_base.Get()) {
        for (const auto& [name, color] : layer->_colors) {
            if (name != _glowBy && !IsSetAbove(*layer, name)) tint = tint * color;
        }
    }
    return tint;
}

bool Material::IsSetAbove(const Material& layer, const std::string& name) const {
    for (const Material* above = this; above != &layer; above = above->_base.Get()) {
        if (above->_colors.Contains(name)) return true;
    }
    return false;
}

float Material::Glow() const {
    if (const Color* glow = _colors.Find(_glowBy)) return glow->r;
    return _base ? _base->Glow() : 0;
}

} // namespace Engine
