// Requests about the merge board's orders: the complete button of an order card asks for its
// order to be handed in.
#pragma once

#include "merge/model/merge_events.h"
