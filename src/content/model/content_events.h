// What the view bus says about a running download of content.
#pragma once

#include "core/events/event_base.h"

namespace Source {

struct EventContentLoadProgressChanged : EventBase {
    // The fraction of the bytes.
    float Progress = 0;
};

struct EventContentLoadFileProgressChanged : EventBase {
    int TotalFileCount = 0;
    int DownloadedFileCount = 0;
};

} // namespace Source
