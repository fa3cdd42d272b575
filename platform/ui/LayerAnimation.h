#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace ui {

// A value an explicit layer animation runs between.
using AnimationValue = std::variant<std::monostate, double, Point, Size, Rect, Color, Transform>;

enum class TimingFunction { Default,
    Linear,
    EaseIn,
    EaseOut,
    EaseInEaseOut };

// An explicit animation added to a layer under a key: a basic animation of one key path
// (from/to), a key-frame animation (values), or a transition of the whole layer. Layers only
// record them; the model values never change because of one.
struct LayerAnimation {
    enum class Kind { Basic,
        Keyframe,
        Transition };
    enum class TransitionType { Fade,
        Push,
        MoveIn,
        Reveal,
        Curl,
        Flip };
    enum class TransitionSubtype { None,
        FromLeft,
        FromRight,
        FromTop,
        FromBottom };
    static constexpr double forever = std::numeric_limits<double>::infinity();

    Kind kind = Kind::Basic;
    std::string keyPath;
    AnimationValue from;
    AnimationValue to;
    std::vector<AnimationValue> values;
    std::vector<double> keyTimes;
    double duration = 0.25;
    double beginTime = 0;
    double repeatCount = 0;
    bool autoreverses = false;
    bool removedOnCompletion = true;
    TimingFunction timing = TimingFunction::Default;
    TransitionType type = TransitionType::Fade;
    TransitionSubtype subtype = TransitionSubtype::None;
    // A transition the platform knows by name only ("cube", "suckEffect", ...); when set it
    // stands in for `type`.
    std::string typeName;

    static LayerAnimation basic(std::string keyPath, AnimationValue from, AnimationValue to, double duration)
    {
        LayerAnimation a;
        a.keyPath = std::move(keyPath);
        a.from = std::move(from);
        a.to = std::move(to);
        a.duration = duration;
        return a;
    }
    static LayerAnimation transition(TransitionType type, TransitionSubtype subtype, double duration)
    {
        LayerAnimation a;
        a.kind = Kind::Transition;
        a.type = type;
        a.subtype = subtype;
        a.duration = duration;
        return a;
    }
};

} // namespace ui
