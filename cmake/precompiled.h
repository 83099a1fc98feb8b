// What nearly every source includes anyway, parsed once.
#pragma once

#include "engine/assets/asset_library.h"
#include "engine/async/completion.h"
#include "engine/async/waits.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/process.h"
#include "engine/base/random.h"
#include "engine/data/media.h"
#include "engine/scene/node.h"
