// The dialogs that tell the player why a location cannot be entered.
#pragma once

namespace Source::LocationNotices {

// At the start, the saved location's content could not be fetched.
void ShowStartLocationInstead();
void ShowDownloadFailed();
void ShowNoConnection();

} // namespace Source::LocationNotices
