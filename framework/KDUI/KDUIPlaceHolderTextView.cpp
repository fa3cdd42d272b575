/*
 * Keeps a hint label in step with the text. Change notifications and setText call textChanged,
 * which sets the label's alpha. draw makes the label when first needed, refreshes its text and
 * size, and shows it over empty text. Every init path ends in initTextView, which resets the
 * placeholder and colour, so a placeholder has to be set after initialisation.
 */
#include "framework/KDUI/KDUIPlaceHolderTextView.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/ui/Label.h"

namespace kd {

std::shared_ptr<KDUIPlaceHolderTextView> KDUIPlaceHolderTextView::fromNib(ui::Rect frame)
{
    // Follows the order an interface file uses, so initTextView runs twice; the second call clears
    // any placeholder set in between.
    auto view = base::allocate<KDUIPlaceHolderTextView>();
    view->initWithCoder(frame);
    view->awakeFromNib();
    return view;
}

KDUIPlaceHolderTextView::~KDUIPlaceHolderTextView()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void KDUIPlaceHolderTextView::initWithFrame(ui::Rect frame)
{
    TextView::initWithFrame(frame);
    initTextView();
}

void KDUIPlaceHolderTextView::initWithCoder(ui::Rect frame)
{
    TextView::initWithFrame(frame);
    initTextView();
}

void KDUIPlaceHolderTextView::awakeFromNib()
{
    TextView::awakeFromNib();
    initTextView();
}

void KDUIPlaceHolderTextView::initTextView()
{
    m_placeholder.clear();
    m_placeholderColor = ui::Color::lightGray();
    auto& center = base::NotificationCenter::defaultCenter();
    // A view from an interface file comes here twice; one registration does the same work.
    center.removeObserver(this, base::notifications::textViewTextDidChange);
    // The null sender subscribes to every text view's changes. The observer is weak and the
    // destructor removes it.
    center.addObserver(base::weakFrom(this), base::notifications::textViewTextDidChange, nullptr,
        [this](base::Notification const& notification) { textChanged(&notification); });
}

void KDUIPlaceHolderTextView::textChanged(base::Notification const*)
{
    // Does nothing with no placeholder, or before the first draw has made the tagged label.
    if (m_placeholder.empty())
        return;
    if (auto label = viewWithTag(placeHolderLabelTag))
        label->setAlpha(text().empty() ? 1 : 0);
}

void KDUIPlaceHolderTextView::setText(std::string text)
{
    TextView::setText(std::move(text));
    textChanged(nullptr);
}

void KDUIPlaceHolderTextView::draw(ui::Rect rect, ui::RecordingContext& context)
{
    if (!m_placeholder.empty()) {
        if (!m_placeHolderLabel) {
            // Inset 8 points on each side, with zero height until sizeToFit. It starts at alpha 0
            // so that only the empty-text check below shows it.
            auto label = ui::Label::create({ 8, 8, bounds().width() - 16, 0 });
            label->setLineBreakMode(ui::LineBreakMode::WordWrap);
            label->setNumberOfLines(0);
            label->setFont(font());
            label->setBackgroundColor(ui::Color::clear());
            label->setTextColor(m_placeholderColor);
            label->setAlpha(0);
            label->setTag(placeHolderLabelTag);
            addSubview(label);
            m_placeHolderLabel = label;
        }
        m_placeHolderLabel->setText(m_placeholder);
        m_placeHolderLabel->sizeToFit();
        sendSubviewToBack(m_placeHolderLabel);
    }
    // Only shows the label; hiding it once text arrives is left to textChanged.
    if (text().empty() && !m_placeholder.empty())
        m_placeHolderLabel->setAlpha(1);
    TextView::draw(rect, context);
}

} // namespace kd
