/*
 * Maps type numbers to platform transitions. setAnimation wraps a view transition in a begin and
 * commit animation block. setTranAnimation builds one layer transition: it starts as a fade, takes
 * its direction from typeID, then has its type or named effect changed before it is added to the
 * view's layer. Both share one half-second duration.
 */
#include "framework/KDUI/KDAnimationCommon.h"

#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimator.h"

namespace kd {

namespace {

constexpr double duration = 0.5;

ui::ViewTransition viewTransition(int type)
{
    // Type 0, 4 and any unlisted number flip from the right.
    switch (type) {
    case 1:
        return ui::ViewTransition::CurlUp;
    case 2:
        return ui::ViewTransition::CurlDown;
    case 3:
        return ui::ViewTransition::FlipFromLeft;
    default:
        return ui::ViewTransition::FlipFromRight;
    }
}

ui::LayerAnimation::TransitionSubtype direction(int typeID)
{
    using Subtype = ui::LayerAnimation::TransitionSubtype;
    // typeID 2 is unlisted and falls to the default, from the right.
    switch (typeID) {
    case 0:
        return Subtype::FromLeft;
    case 1:
        return Subtype::FromBottom;
    case 3:
        return Subtype::FromTop;
    default:
        return Subtype::FromRight;
    }
}

} // namespace

void KDAnimationCommon::setAnimation(std::shared_ptr<ui::View> const& view, int type)
{
    // Duration, curve and transition are set between begin and commit, so they belong to this
    // animation block.
    ui::ViewAnimator::beginAnimations("animationID");
    ui::ViewAnimator::setAnimationDuration(duration);
    ui::ViewAnimator::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    ui::ViewAnimator::setAnimationTransition(viewTransition(type), view);
    ui::ViewAnimator::commitAnimations();
}

void KDAnimationCommon::setTranAnimation(std::shared_ptr<ui::View> const& view, int type, int typeID)
{
    // A null view adds no animation.
    if (!view)
        return;
    using Type = ui::LayerAnimation::TransitionType;
    auto animation = ui::LayerAnimation::transition(Type::Fade, direction(typeID), duration);
    switch (type) {
    // Type 5 keeps the fade. The named effects below set only typeName, leaving the type field at
    // fade.
    case 5:
        break;
    case 6:
        animation.type = Type::Push;
        break;
    case 7:
        animation.type = Type::Reveal;
        break;
    case 8:
        animation.type = Type::MoveIn;
        break;
    case 10:
        animation.typeName = "suckEffect";
        break;
    case 11:
        animation.typeName = "oglFlip";
        break;
    case 12:
        animation.typeName = "rippleEffect";
        break;
    case 13:
        animation.typeName = "cameraIrisHollowOpen";
        break;
    case 14:
        animation.typeName = "cameraIrisHollowClose";
        break;
    // Type 9 and any other unlisted number get the cube effect.
    default:
        animation.typeName = "cube";
        break;
    }
    view->layer()->addAnimation(animation, "animation");
}

} // namespace kd
