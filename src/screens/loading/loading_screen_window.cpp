/*
 * Shows the loading screen with its download panel hidden, and reveals the panel at the first
 * progress event. Total progress and file count arrive as separate events, and each handler
 * reveals the panel, so their order does not matter.
 */
#include "screens/loading/loading_screen_window.h"

#include "content/model/content_events.h"
#include "engine/base/process.h"
#include "engine/platform/application.h"
#include "engine/widgets/text.h"
#include "world/model/events/location_events.h"

namespace Source {

void LoadingScreenWindow::Describe(Fields& fields) {
    AbstractPopupBase::Describe(fields);
    HARTHOLD_FIELDS(fields.Required, _downloadPanel, _totalProgressText, _fileProgressText);
}

void LoadingScreenWindow::OnShow(const PopupArgument& args) {
    AbstractPopupBase::OnShow(args);
    _downloadPanel->SetActive(false);
    // A repeated showing is not announced again.
    if (!IsShownAgain()) ViewEventBus::Publish(EventLoadingScreenShowed{});
    SubscribeOnView(&LoadingScreenWindow::OnProgressChanged, true);
    SubscribeOnView(&LoadingScreenWindow::OnFileProgressChanged, true);
}

void LoadingScreenWindow::OnProgressChanged(const EventContentLoadProgressChanged& e) {
    _downloadPanel->SetActive(true);
    // Progress is a fraction: 0.4567 becomes 45.67, kept to two decimals, before LocalPercent
    // receives it.
    _totalProgressText->SetText(
        Outside<Application>().LocalPercent(ToFixed(static_cast<double>(e.Progress) * 100, 2)));
}

void LoadingScreenWindow::OnFileProgressChanged(const EventContentLoadFileProgressChanged& e) {
    _downloadPanel->SetActive(true);
    _fileProgressText->SetText(Format("{0}/{1}", e.DownloadedFileCount, e.TotalFileCount));
}

} // namespace Source
