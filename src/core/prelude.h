// The engine's everyday vocabulary, brought into the game's namespaces.
#pragma once

#include "engine/async/task.h"
#include "engine/base/enum.h"
#include "engine/base/list.h"
#include "engine/base/log.h"
#include "engine/base/map.h"
#include "engine/base/math.h"
#include "engine/base/object.h"
#include "engine/base/signal.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/data/fields.h"

// clang-format off
namespace Source { using namespace Engine; }
namespace ApiClientSdk { using namespace Engine; }
namespace BackendApi { using namespace Source; }
namespace CDN { using namespace Source; }
namespace Corvane { using namespace Source; }
namespace Data { using namespace Source; }
namespace Localization { using namespace Source; }
// clang-format on
