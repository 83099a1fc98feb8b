// The daily rewards pay by the trusted clock only: before it has a base, a claim asks for the time
// and tells the player to try again.
#pragma once

namespace Source {

// Starts a request for the network time and shows the time error window.
void RefuseClaimWithoutNetworkTime();

} // namespace Source
