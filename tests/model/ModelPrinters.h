#pragma once

#include <ostream>

#include "model/Enums.h"

namespace tb {

// Test failures print enumeration values by name ("Blocker (2)").
template <typename E>
requires requires {
    EnumInfo<E>::TypeName;
}
std::ostream& operator<<(std::ostream& out, E value) {
    return out << EnumName(value) << " (" << ToInt(value) << ")";
}

}  // namespace tb
