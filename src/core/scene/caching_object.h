// A component that collects what lies around it once, when its location's template loads, so that
// the running game never has to search the scene.
#pragma once

namespace Source {

class ICachingObject {
public:
    virtual ~ICachingObject() = default;
    virtual void CacheFromEditor() = 0;
};

} // namespace Source
