#pragma once

#include <string>

// Small records shaped like the board's: values, a tag and one that owns memory.
namespace tb::ecs::test {

struct Cell {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Colour {
    int Type = 0;
};

struct Request {
    int Size = 0;
};

struct Moved {};    // a tag
struct Pending {};  // another tag

struct Label {
    std::string Text;
};

}  // namespace tb::ecs::test
