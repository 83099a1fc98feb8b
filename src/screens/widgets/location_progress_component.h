// The progress bar of one kind of location, in a window that has a bar for each kind.
#pragma once

#include "engine/data/codec.h"
#include "engine/widgets/image.h"
#include "world/model/location_type.h"

namespace Source {

struct LocationProgressComponent {
    Source::LocationType LocationType{};
    Handle<Node> LocationProgressHolder;
    Handle<Image> LocationProgressImage;

    void Describe(Fields& fields) {
        fields("LocationType", LocationType);
        fields.Required("LocationProgressHolder", LocationProgressHolder);
        fields.Required("LocationProgressImage", LocationProgressImage);
    }
};

} // namespace Source
