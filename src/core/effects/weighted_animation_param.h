// An animator parameter, with its weight in a random choice between animations.
#pragma once

#include "core/prelude.h"
#include "engine/data/codec.h"

namespace Source {

class WeightedAnimationParam {
public:
    void Describe(Fields& fields) { HARTHOLD_FIELDS(fields, _animParamName, _weight); }

    bool IsParamDefined() const { return !_animParamName.empty(); }
    // Animators take their parameters by name, so there is nothing to hash.
    const std::string& HashedParam() const { return _animParamName; }
    float Weight() const { return _weight; }

private:
    std::string _animParamName;
    float _weight = 1;
};

} // namespace Source
