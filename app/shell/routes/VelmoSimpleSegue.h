#pragma once

#include "platform/base/Value.h"
#include "platform/ui/Segue.h"

namespace app {

// A storyboard segue that hands its forwardParams to the destination, then pushes it on the
// source's navigation controller or, when the parameters ask for it, presents it modally in a
// new drag-back navigation controller. Nothing in the app makes one; a storyboard segue of this
// class behaves so. Main thread only.
class VelmoSimpleSegue : public ui::Segue {
    BASE_CLASS(VelmoSimpleSegue)
public:
    static std::shared_ptr<VelmoSimpleSegue> create(std::string identifier, std::shared_ptr<ui::ViewController> source,
        std::shared_ptr<ui::ViewController> destination);

    // Presents the controller from `current`, animated (with an empty completion from system
    // 6.0 on, as the newer call takes one).
    static void presentModelViewCTL(std::shared_ptr<ui::ViewController> const& controller,
        std::shared_ptr<ui::ViewController> const& current);

    base::Value const& forwardParams() const { return m_forwardParams; }
    void setForwardParams(base::Value params) { m_forwardParams = std::move(params); }
    bool cancel() const { return m_cancel; }
    void setCancel(bool cancel) { m_cancel = cancel; }

    void perform() override;

protected:
    template<typename T>
    static std::shared_ptr<T> makeSegue(std::string identifier, std::shared_ptr<ui::ViewController> source,
        std::shared_ptr<ui::ViewController> destination)
    {
        auto segue = std::make_shared<T>();
        segue->m_identifier = std::move(identifier);
        segue->m_source = source;
        segue->m_destination = std::move(destination);
        return segue;
    }
    // The plain behaviour: parameters to the destination, then pushed or presented.
    void performPlain();

private:
    base::Value m_forwardParams;
    bool m_cancel = false;
};

} // namespace app
