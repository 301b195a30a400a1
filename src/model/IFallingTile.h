#pragma once

namespace tb {

// A piece visual that wants to know when its fall animation has ended.
class IFallingTile {
  public:
    virtual ~IFallingTile() = default;
    virtual void OnTileFell() = 0;
};

}  // namespace tb
