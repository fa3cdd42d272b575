#pragma once

#include "platform/base/Object.h"

#include <memory>
#include <string>

namespace ui {

class ViewController;

// A move from one scene to another. Nothing makes one by itself: the app makes it and hands it to
// ViewController::performSegue, which lets the source prepare before perform() runs. The
// default perform() pushes the destination on the source's navigation controller when there is
// one, and presents it otherwise.
class Segue : public base::Object {
    BASE_CLASS(Segue)
public:
    static std::shared_ptr<Segue> create(std::string identifier, std::shared_ptr<ViewController> source, std::shared_ptr<ViewController> destination);

    std::string const& identifier() const { return m_identifier; }
    std::shared_ptr<ViewController> source() const { return m_source.lock(); }
    std::shared_ptr<ViewController> const& destination() const { return m_destination; }
    virtual void perform();

protected:
    std::string m_identifier;
    std::weak_ptr<ViewController> m_source;
    std::shared_ptr<ViewController> m_destination;
};

} // namespace ui
