// Two values that a table's entry changes in place.
#pragma once

namespace Source {

template <class T1, class T2> struct MutableTuple {
    T1 Value1{};
    T2 Value2{};
};

} // namespace Source
