#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Layer;
}

namespace kd {

// What the page deck needs of a page view: the identifier it is reused under and the dimming
// layer the deck lays over it.
class KDPaddingPage {
public:
    virtual ~KDPaddingPage() = default;
    virtual std::string reuseIdentifier() const = 0;
    virtual std::shared_ptr<ui::Layer> maskLayer() const = 0;
    virtual void setMaskLayer(std::weak_ptr<ui::Layer> layer) = 0;
    // Called when the deck hands the page out again.
    virtual void prepareForReuse() { }
};

// A page of the page deck. Its dimming layer is owned by its own layer. Owned by the deck's
// scroll view while loaded and by the deck's reuse lists. Main thread only.
class KDPaddingPageView : public ui::View
    , public KDPaddingPage {
    BASE_CLASS(KDPaddingPageView)
public:
    static std::shared_ptr<KDPaddingPageView> create(ui::Rect frame = {}) { return make<KDPaddingPageView>(frame); }

    std::string reuseIdentifier() const override { return m_reuseIdentifier; }
    void setReuseIdentifier(std::string identifier) { m_reuseIdentifier = std::move(identifier); }
    std::shared_ptr<ui::Layer> maskLayer() const override { return m_maskLayer.lock(); }
    void setMaskLayer(std::weak_ptr<ui::Layer> layer) override { m_maskLayer = std::move(layer); }
    // Takes the transform back to identity.
    void prepareForReuse() override;

private:
    std::string m_reuseIdentifier;
    std::weak_ptr<ui::Layer> m_maskLayer;
};

// A clear view over the whole deck that sends every touch inside it to `receiver` (the deck's
// scroll view), so that swipes beside the viewport move the pages too.
class BrioTouchView : public ui::View {
    BASE_CLASS(BrioTouchView)
public:
    static std::shared_ptr<BrioTouchView> create(ui::Rect frame = {}) { return make<BrioTouchView>(frame); }

    std::shared_ptr<ui::View> const& receiver() const { return m_receiver; }
    void setReceiver(std::shared_ptr<ui::View> receiver) { m_receiver = std::move(receiver); }
    std::shared_ptr<ui::View> hitTest(ui::Point point, ui::Event const* event) override;

private:
    std::shared_ptr<ui::View> m_receiver;
};

} // namespace kd
