#pragma once

#include "framework/KDUI/KDUINavigationController.h"
#include "platform/base/Forward.h"

#include <map>
#include <string>

namespace base {
struct Notification;
}

namespace kd {

// The drag-back navigation controller with one more way to open a screen: by the name of its
// class (a KDBaseViewCTL or a subclass, known to the class registry), made in code or from the
// storyboard named under loadFromStoryboardKey, whose scene id is the class name. The screen gets
// a copy of the parameters with forwardKey set to the class name and the local time; every key
// opened is remembered with its class name. It observes the appear and disappear notifications
// of every screen, with handlers that do nothing here. Main thread only.
class KDNavigationViewCTL : public KDUINavigationController {
    BASE_CLASS(KDNavigationViewCTL)
public:
    static constexpr char const* forwardKey = "forwardKey";
    static constexpr char const* loadFromStoryboardKey = "KDNavigationCTLLoadFromStoryboard";

    static std::shared_ptr<KDNavigationViewCTL> create(std::shared_ptr<ui::ViewController> root)
    {
        return make<KDNavigationViewCTL>(std::move(root));
    }
    ~KDNavigationViewCTL() override;

    // The superclass's, then the observers. Making the controller with a root passes here too.
    void initWithNibName(std::optional<std::string> nibName) override;

    // YES when the notification's userInfo holds a forward key this controller opened.
    bool canDealForward(base::Notification const& notification) const;
    virtual void viewDidAppearFromNotification(base::Notification const&) { }
    virtual void viewDidDisappearFromNotification(base::Notification const&) { }
    // The name followed by the local time as "yyMMddHHmmss".
    std::string keyFromName(std::string const& name) const;
    // Opens and pushes (animated) the screen of that class. A class that is no KDBaseViewCTL is
    // ignored; a storyboard or scene that does not exist pushes nothing and is logged.
    void forwardTo(std::string const& className, base::Value const& params);
    template<typename T>
    void forwardTo(base::Value const& params) { forwardTo(T::staticClassName(), params); }

    // Forward key -> class name of every screen opened by class.
    std::map<std::string, std::string> const& forwordDict() const { return m_forwordDict; }

private:
    std::map<std::string, std::string> m_forwordDict;
};

} // namespace kd
