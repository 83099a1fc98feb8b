/*
 * Declares the light's node as a field that must be filled in.
 */
#include "ui/widgets/global_light.h"

#include "engine/data/codec.h"

namespace Source {

void GlobalLight::Describe(Fields& fields) {
    fields.Required("DirectionalLight", DirectionalLight);
}

} // namespace Source
