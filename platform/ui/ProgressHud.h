#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

class ActivityIndicator;
class Label;

enum class ProgressHudMode { Indeterminate,
    CustomView };

// A rounded translucent box over a view or a window: a spinner or a custom view above a main
// text and a wrapping details text. It covers the whole view it was made for and lets no touch
// through. show() and hide() fade it in and out (alpha, over animationDuration on the clock when
// animated); a hidden HUD stays in its superview at alpha 0 unless removeFromSuperViewOnHide is
// set. The caller adds it to the view. Main thread only.
class ProgressHud : public View {
    BASE_CLASS(ProgressHud)
public:
    static constexpr double animationDuration = 0.3;
    static constexpr double margin = 20;
    static constexpr double padding = 4;
    static constexpr double cornerRadius = 10;
    static constexpr double boxOpacity = 0.8;

    // A HUD sized to the bounds of `view` (a view or a window); not added to it.
    template<typename T = ProgressHud>
    static std::shared_ptr<T> makeFor(std::shared_ptr<View> const& view)
    {
        return make<T>(view ? view->bounds() : Rect {});
    }
    static std::shared_ptr<ProgressHud> create(std::shared_ptr<View> const& view) { return makeFor<ProgressHud>(view); }
    ~ProgressHud() override;
    void initWithFrame(Rect frame) override;

    ProgressHudMode mode() const { return m_mode; }
    void setMode(ProgressHudMode mode);
    std::shared_ptr<View> const& customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<View> view);
    std::string const& labelText() const;
    void setLabelText(std::string text);
    std::string const& detailsLabelText() const;
    void setDetailsLabelText(std::string text);
    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool on) { m_removeOnHide = on; }

    void show(bool animated);
    void hide(bool animated);
    // Hides `delay` seconds from now on the clock; a later show() or hide() cancels it.
    void hide(bool animated, double delay);
    bool isShown() const { return m_shown; }

    // The parts, for layout and tests.
    std::shared_ptr<Label> const& label() const { return m_label; }
    std::shared_ptr<Label> const& detailsLabel() const { return m_detailsLabel; }
    // The spinner in indeterminate mode, the custom view in custom-view mode (may be null).
    std::shared_ptr<View> const& indicator() const { return m_indicator; }
    // The rounded box, in the HUD's coordinates, as the last layout placed it.
    Rect boxRect() const { return m_box; }

    void layoutSubviews() override;
    void draw(Rect rect, RecordingContext& context) override;

protected:
    // Rebuilds the indicator for the mode and custom view. Subclasses may add to it.
    virtual void updateIndicators();

private:
    void cancelDelayedHide();
    void done();

    ProgressHudMode m_mode = ProgressHudMode::Indeterminate;
    std::shared_ptr<View> m_customView;
    std::shared_ptr<View> m_indicator;
    std::shared_ptr<Label> m_label;
    std::shared_ptr<Label> m_detailsLabel;
    bool m_removeOnHide = false;
    bool m_shown = false;
    Rect m_box;
    base::RunLoop::Token m_hideToken = 0;
};

} // namespace ui
