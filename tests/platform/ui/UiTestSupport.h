#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "support/HeadlessEngine.h"

namespace tb::test {

// A headless engine with one canvas, and helpers to add UI objects and to
// press the pointer as a player would.
class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        UiInput::Reset();
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }

    GameObject& Add(const std::string& name, RectTransform rect, Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(name, parent ? parent : &canvas->transform());
        object.AddComponent<RectTransform>(rect);
        return object;
    }
    // A raycast-blocking box of size w x h centred at (x, y).
    GameObject& Box(const std::string& name, float x, float y, float w, float h,
                    Transform* parent = nullptr) {
        GameObject& object = Add(name, RectTransform({0, 0}, {w, h}, {x, y}), parent);
        object.AddComponent<Image>(Image::Plain({1, 1, 1, 1}));
        return object;
    }

    void Tap(Vec2 at) {
        Pointer::Queue({PointerEvent::Kind::Down, at});
        engine.Frames(1);
        Pointer::Queue({PointerEvent::Kind::Up, at});
        engine.Frames(1);
    }

    HeadlessEngine engine;
    GameObject* canvas = nullptr;
};

}  // namespace tb::test
