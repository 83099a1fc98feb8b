// The platform's sheet on which the player picks an application to pass a text to.
#pragma once

#include "engine/base/action.h"
#include "engine/base/enum.h"

#include <string>

namespace Engine {

ENGINE_ENUM(ShareResult, Unknown, Shared, NotShared);

class IShareSheet {
public:
    virtual ~IShareSheet() = default;

    // False where the platform has no sheet to show.
    virtual bool IsAvailable() const = 0;

    // `onResult` also hears the name of the chosen application.
    virtual void Share(const std::string& subject, const std::string& text,
                       Action<ShareResult, std::string> onResult) = 0;
};

} // namespace Engine
