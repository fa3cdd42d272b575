/*
 * A picture toast built from a nib that registerNib defines. initWithFrame loads the nib with the
 * toast as owner, and the builder wires the content, box and picture into it. showImg hides the
 * toast over a view, blocks that view and posts showWithAnimation. Through the animation delegate,
 * the fade-in's end posts dismissView, which removes the toast and unblocks the view. Each delayed
 * step captures a strong reference, so the toast outlives its queue.
 */
#include "app/views/tips/QNToastView.h"

#include "framework/Core/KDURLCache.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ViewAnimator.h"

namespace app {

namespace {

constexpr char const* nibName = "QNToastView";
constexpr double boxSide = 100;
constexpr double pictureSide = 60;

} // namespace

void QNToastView::registerNib()
{
    ui::NibRegistry::shared().registerNib(nibName, [](std::shared_ptr<base::Object> const& owner) {
        auto toast = std::dynamic_pointer_cast<QNToastView>(owner);
        // Without a toast owner the content is still built, at zero size, but is not wired to
        // anything.
        ui::Rect area = toast ? toast->bounds() : ui::Rect {};
        auto content = ui::View::create(area);
        content->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        content->setBackgroundColor(ui::Color::clear());
        // In a 320×480 toast the 100-point box sits at (110, 190); its flexible margins keep it
        // centred on resize.
        auto box = ui::View::create({ (area.width() - boxSide) / 2, (area.height() - boxSide) / 2, boxSide, boxSide });
        box->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin
            | ui::Autoresizing::FlexibleTopMargin | ui::Autoresizing::FlexibleBottomMargin);
        box->setBackgroundColor(ui::Color::black().withAlpha(0.7));
        // The 60-point picture sits at (20, 20), centred in the box.
        auto picture = ui::ImageView::create({ (boxSide - pictureSide) / 2, (boxSide - pictureSide) / 2, pictureSide, pictureSide });
        picture->setContentMode(ui::ContentMode::Center);
        box->addSubview(picture);
        content->addSubview(box);
        if (toast) {
            toast->setCustomView(content);
            toast->setBackgroundView(box);
            toast->setTipImg(picture);
        }
        return ui::NibRegistry::Objects { content };
    });
}

void QNToastView::initWithFrame(ui::Rect frame)
{
    View::initWithFrame(frame);
    ui::NibRegistry::shared().load(nibName, base::sharedFrom(this));
    // m_customView is set only by the nib builder, so it may be null here.
    if (m_customView)
        addSubview(m_customView);
}

void QNToastView::layoutSubviews()
{
    // The corner radius is applied again at each layout; the box exists only if the nib wired it.
    if (m_backgroundView)
        m_backgroundView->layer()->setCornerRadius(cornerRadius);
}

void QNToastView::showImg(std::string const& url, std::optional<std::string> const&, std::shared_ptr<ui::View> const& view)
{
    if (auto picture = tipImg())
        picture->setImage(kd::KDURLCache::sharedCache()->imageForURL(url));
    // The toast stays hidden until the fade-in, so the animation shows it appearing.
    setHidden(true);
    m_superView = view;
    if (view) {
        view->addSubview(base::sharedFrom(this));
        view->bringSubviewToFront(base::sharedFrom(this));
        // The covered view takes no touches from this point until dismissView runs.
        view->setUserInteractionEnabled(false);
    }
    base::RunLoop::main().postDelayed(showDelay, [self = base::sharedFrom(this)] { self->showWithAnimation(); });
}

void QNToastView::showWithAnimation()
{
    ui::ViewAnimator::beginAnimations("");
    ui::ViewAnimator::setAnimationDuration(fadeDuration);
    ui::ViewAnimator::setAnimationCurve(ui::AnimationCurve::EaseInOut);
    ui::ViewAnimator::setAnimationTransition(ui::ViewTransition::None, base::sharedFrom(this));
    // Makes this toast receive animationWillStart and animationDidStop for the fade-in.
    ui::ViewAnimator::setAnimationDelegate(std::static_pointer_cast<QNToastView>(base::sharedFrom(this)));
    setHidden(false);
    ui::ViewAnimator::commitAnimations();
}

void QNToastView::animationWillStart(std::string const&)
{
    beginViewAnimation();
}

void QNToastView::animationDidStop(std::string const&, bool)
{
    endViewAnimation();
}

void QNToastView::beginViewAnimation()
{
    // Blocks the covered view again at the start of the fade.
    if (m_superView)
        m_superView->setUserInteractionEnabled(false);
}

void QNToastView::endViewAnimation()
{
    base::RunLoop::main().postDelayed(dismissDelay, [self = base::sharedFrom(this)] { self->dismissView(); });
}

void QNToastView::dismissView()
{
    // removeFromSuperview can drop the superview's reference to the toast, so a local reference
    // keeps it alive until the view is unblocked.
    auto protector = base::sharedFrom(this);
    removeFromSuperview();
    if (m_superView)
        m_superView->setUserInteractionEnabled(true);
}

} // namespace app
