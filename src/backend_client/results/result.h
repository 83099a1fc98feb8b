// The outcome of every backend call: a success with its value or a failure with its error. Calls
// hand failures back as values and never throw them. Which of the two a result is follows from
// how it was made, never from its value, because a success may carry no record at all.
#pragma once

#include "core/prelude.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace ApiClientSdk {

// What inspecting a result made neither as a success nor as a failure raises.
[[noreturn]] void ThrowOutOfRange(std::string_view argument);

template <class T, class E> class Result {
public:
    using ValueType = T;
    using ErrorType = E;

    // Neither a success nor a failure: a programming error wherever it is inspected.
    Result() = default;

    static Result CreateSuccess(T value) { return Result(Kind::Success, std::move(value), E{}); }
    static Result CreateFailure(E error) { return Result(Kind::Failure, T{}, std::move(error)); }

    bool IsSuccess() const { return _kind == Kind::Success; }
    bool IsFailure() const { return _kind == Kind::Failure; }
    // The default of T for a failure, the default of E for a success.
    const T& Value() const { return _value; }
    const E& Error() const { return _error; }
    std::pair<T, E> Deconstruct() const { return {_value, _error}; }

private:
    enum class Kind { Neither, Success, Failure };

    Result(Kind kind, T value, E error)
        : _kind(kind), _value(std::move(value)), _error(std::move(error)) {}

    Kind _kind = Kind::Neither;
    T _value{};
    E _error{};
};

// The success value of calls whose answer carries no record. There is one, `Void::Instance()`.
class Void {
public:
    static const Void& Instance();
    bool operator==(const Void&) const = default;
};

// A holder of one value, for callers that need to hand one out through a callback.
template <class T> struct Ref {
    T Value{};
};

// The text form of an error, for the exception that `UnwrapOrException` raises.
template <class E> std::string ErrorText(const E& error) {
    if constexpr (requires { error.ToString(); })
        return error.ToString();
    else
        return ToText(error);
}

} // namespace ApiClientSdk

// Turning one result into another. Each raises the out-of-range error naming "source" for a
// result that is neither.
namespace ApiClientSdk::ErrorPipeExtensions {

template <class T, class E> void RequireKind(const Result<T, E>& source) {
    if (!source.IsSuccess() && !source.IsFailure()) ThrowOutOfRange("source");
}

template <class T, class E, class OnFail>
    requires std::same_as<std::invoke_result_t<OnFail, const E&>, void>
Result<T, E> ProcessFail(const E& error, OnFail&& onFail) {
    onFail(error);
    return Result<T, E>::CreateFailure(error);
}

// Maps both sides; or, when `onFail` returns nothing, calls it and keeps the error.
template <class T, class E, class OnSuccess, class OnFail>
auto PipeTo(const Result<T, E>& source, OnSuccess&& onSuccess, OnFail&& onFail) {
    using TOut = std::invoke_result_t<OnSuccess, const T&>;
    using EOut = std::invoke_result_t<OnFail, const E&>;
    RequireKind(source);
    if constexpr (std::is_void_v<EOut>) {
        if (source.IsSuccess()) return Result<TOut, E>::CreateSuccess(onSuccess(source.Value()));
        return ProcessFail<TOut, E>(source.Error(), onFail);
    } else {
        if (source.IsSuccess()) return Result<TOut, EOut>::CreateSuccess(onSuccess(source.Value()));
        return Result<TOut, EOut>::CreateFailure(onFail(source.Error()));
    }
}

// Maps the value and keeps the error.
template <class T, class E, class OnSuccess>
auto PipeTo(const Result<T, E>& source, OnSuccess&& onSuccess) {
    using TOut = std::invoke_result_t<OnSuccess, const T&>;
    RequireKind(source);
    if (source.IsSuccess()) return Result<TOut, E>::CreateSuccess(onSuccess(source.Value()));
    return Result<TOut, E>::CreateFailure(source.Error());
}

// Folds both sides into one plain value.
template <class T, class E, class OnSuccess, class OnFail>
    requires std::same_as<std::invoke_result_t<OnSuccess, const T&>,
                          std::invoke_result_t<OnFail, const E&>>
auto PipeToValue(const Result<T, E>& source, OnSuccess&& onSuccess, OnFail&& onFail) {
    RequireKind(source);
    return source.IsSuccess() ? onSuccess(source.Value()) : onFail(source.Error());
}

template <class T, class E> T UnwrapOrDefault(const Result<T, E>& source) {
    RequireKind(source);
    return source.IsSuccess() ? source.Value() : T{};
}

// Raises an Error whose message is the error's text form.
template <class T, class E> T UnwrapOrException(const Result<T, E>& source) {
    RequireKind(source);
    if (source.IsFailure()) throw Engine::Error(ErrorText(source.Error()));
    return source.Value();
}

} // namespace ApiClientSdk::ErrorPipeExtensions
