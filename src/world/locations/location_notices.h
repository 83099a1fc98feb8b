// The dialogs that tell the player why a location cannot be entered.
#pragma once

#include "core/prelude.h"

namespace Source::LocationNotices {

// At the start, the saved location's content could not be fetched.
void ShowStartLocationInstead();
// Each runs `onClosed` once the player has closed it.
void ShowDownloadFailed(Action<> onClosed = {});
// The files of an installed inn were damaged past mending.
void ShowDamagedLocation(Action<> onClosed = {});
void ShowNoConnection();

} // namespace Source::LocationNotices
