// Text forms of failures, as the logs carry them.
#pragma once

#include "core/prelude.h"

namespace ApiClientSdk::ApiResponseExtensions {

// "Class: message at trace". Exceptions carry no trace here, so the text ends after " at ".
std::string ExceptionToString(const std::exception& e);

// TODO(backend_client): the conversions of transport errors and results, and response decoding.

} // namespace ApiClientSdk::ApiResponseExtensions
