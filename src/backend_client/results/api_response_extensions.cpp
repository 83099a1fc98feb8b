#include "backend_client/results/api_response_extensions.h"

namespace ApiClientSdk::ApiResponseExtensions {

std::string ExceptionToString(const std::exception& e) {
    return TypeName(typeid(e)) + ": " + e.what() + " at ";
}

} // namespace ApiClientSdk::ApiResponseExtensions
