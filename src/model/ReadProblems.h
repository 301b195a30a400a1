#pragma once

#include <string>
#include <vector>

namespace tb {

// What went wrong while reading a record. Errors make the record unusable;
// warnings are reported and the record is used.
struct ReadProblems {
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;

    bool HasErrors() const { return !Errors.empty(); }
};

}  // namespace tb
