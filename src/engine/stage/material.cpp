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

Color Material::Tint() const {
    Set<std::string> counted{_glowBy};
    Color tint;
    for (const Material* layer = this; layer; layer = layer->_base.Get()) {
        for (const auto& [name, color] : layer->_colors) {
            if (counted.Add(name)) tint = tint * color;
        }
    }
    return tint;
}

float Material::Glow() const {
    if (const Color* glow = _colors.Find(_glowBy)) return glow->r;
    return _base ? _base->Glow() : 0;
}

} // namespace Engine
