#pragma once

#include "framework/KDUI/KDModel.h"
#include "framework/Network/KDBaseNetworkDelegate.h"
#include "platform/base/Value.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

namespace kd {

class KDNavigatorView;

// Optional operations of a screen, asked for with dynamic_cast by the operations that need them:
// loading the page again after the user retried from a page tip (the model is back at page 1),
// and leaving the list's loading state after a load failed.
class KDLoadItemsHook {
public:
    virtual ~KDLoadItemsHook() = default;
    virtual void loadItems() = 0;
};
class KDResetLoadStateHook {
public:
    virtual ~KDResetLoadStateHook() = default;
    virtual void resetLoadState() = 0;
};

// The view controller every screen of the app derives from. It keeps the parameters the screen
// was opened with (paramDict; the key isModelKey makes it modal, whatever its value), goes back
// in one way (goBack: pop, or dismiss when modal) handing goBackParams to the opener's
// goBackBlock, posts didAppearNotification and didDisappearNotification (object the screen,
// userInfo paramDict) after every appearance and disappearance, makes its custom navigation bar
// on first use and holds the screen's list model.
//
// Made in code with makeWithParams (initWithParams passes through initWithNibName, so
// subclass overrides of that initialiser run) or from a storyboard scene, after which the router
// sends setParameters. Register subclasses with the class registry under their parent
// (base::ClassRegistration<T>("KDBaseViewCTL")) to open them by class name. Main thread only.
class KDBaseViewCTL : public ui::ViewController
    , public KDBaseNetworkDelegate
    , public KDModelDelegate {
    BASE_CLASS(KDBaseViewCTL)
public:
    static constexpr char const* isModelKey = "KDNavigationCTLIsModelKey";
    static constexpr char const* didAppearNotification = "KDBaseViewCTLDidAppearNotifyCation";
    static constexpr char const* didDisappearNotification = "KDBaseViewCTLDidDisappearNotifyCation";

    // What the opener wants done when the screen goes back: (modal, a copy of goBackParams).
    using GoBackBlock = std::function<void(bool modal, base::Value const& params)>;

    template<typename T = KDBaseViewCTL>
    static std::shared_ptr<T> makeWithParams(base::Value const& params)
    {
        auto screen = std::make_shared<T>();
        screen->initWithParams(params);
        screen->didInitialize();
        return screen;
    }
    static std::shared_ptr<KDBaseViewCTL> create(base::Value const& params = {}) { return makeWithParams<KDBaseViewCTL>(params); }

    virtual void initWithParams(base::Value const& params);
    // Sets paramDict and the modal flag; subclasses read their own keys after calling this one.
    virtual void setParameters(base::Value const& params);
    // Sets paramDict alone.
    void assignParamDict(base::Value const& params) { m_paramDict = params; }

    ui::InterfaceOrientation currentOrientation() const;
    // Runs first whenever the screen goes back, also when a drag-back pops it.
    virtual void preBackBlock() { }
    // Returns the popped controller, or null for a modal screen (the callback then runs after
    // the dismissal, while the screen still exists).
    virtual std::shared_ptr<ui::ViewController> goBack(bool animated);

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Made on first read and held by the screen's view: once it is gone, the next read makes a
    // new one.
    std::shared_ptr<KDNavigatorView> kdNavigatorView();

    // Where page tips and in-page loading views go; screens that show them answer the area.
    virtual ui::Rect getLoadingRect() { return {}; }

    base::Value const& paramDict() const { return m_paramDict; }
    void setParamDict(base::Value params) { m_paramDict = std::move(params); }
    // Nil unless the screen or its opener fills it.
    base::Value& goBackParams() { return m_goBackParams; }
    void setGoBackParams(base::Value params) { m_goBackParams = std::move(params); }
    std::shared_ptr<KDModel> const& model() const { return m_model; }
    void setModel(std::shared_ptr<KDModel> model) { m_model = std::move(model); }
    bool isModelViewCTL() const { return m_isModelViewCTL; }
    void setIsModelViewCTL(bool modal) { m_isModelViewCTL = modal; }
    ui::Rect viewRectPad() const { return m_viewRectPad; }
    void setViewRectPad(ui::Rect rect) { m_viewRectPad = rect; }
    GoBackBlock const& goBackBlock() const { return m_goBackBlock; }
    void setGoBackBlock(GoBackBlock block) { m_goBackBlock = std::move(block); }

    // The page chrome (back button and title of the custom bar, status view, page tips, loading
    // views, error texts) joins this class as a group of operations of its own.

private:
    void postAppearance(char const* name);

    base::Value m_paramDict;
    base::Value m_goBackParams;
    std::shared_ptr<KDModel> m_model;
    bool m_isModelViewCTL = false;
    std::weak_ptr<KDNavigatorView> m_kdNavigatorView;
    ui::Rect m_viewRectPad;
    GoBackBlock m_goBackBlock;
};

} // namespace kd
