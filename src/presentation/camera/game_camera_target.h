// Named view points of a location, to which the map camera can be sent.
#pragma once

#include "core/collections/serializable_dictionary.h"

namespace Source {

class GameCameraTarget : public Component {
public:
    void Describe(Fields& fields) override;

    Handle<Node> Transform() const { return &GetNode(); }

    bool OverrideOrthoSize = false;
    float OrthoSize = 10;
};

using CameraTargetsDictionary = SerializableDictionary<std::string, Handle<GameCameraTarget>>;

// Besides those that it lists, it knows the targets below it by the names of their nodes.
class LocationCameraTargetsContainer : public Component {
public:
    void Describe(Fields& fields) override;
    void OnLoaded() override;

    Handle<GameCameraTarget> GetTarget(const std::string& id) const;

private:
    CameraTargetsDictionary _cameraTargets;
};

} // namespace Source
