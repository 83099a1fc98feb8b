// For recording videos: lets the camera follow one character after another.
#pragma once

#include "core/services/service.h"

namespace Source {

class FollowCharacterGesture : public Service {
public:
    void StartFollow();
    void StopFollow();

private:
    int _index = 0;
};

} // namespace Source
