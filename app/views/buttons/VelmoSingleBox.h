#pragma once

#include "platform/ui/Button.h"

#include <cstdint>
#include <memory>

namespace app {

class VelmoSingleBoxManage;

// One radio box: a button whose background picture shows it selected or not. The pictures are
// looked up in the URL cache off the main thread and set on it; when the style changes again
// before a look-up ends, only the latest change's picture is set. Main thread only.
class VelmoSingleBox : public ui::Button {
    BASE_CLASS(VelmoSingleBox)
public:
    static constexpr char const* normalPicture = "bundle://v6_singlebox@2x.png";
    static constexpr char const* selectedPicture = "bundle://v6_singlebox_selected@2x.png";

    // The not-selected picture, clipping and a clear background.
    static std::shared_ptr<VelmoSingleBox> create(ui::Rect frame = {});
    void init();

    void changeSelectedStyle();
    void normalStyle();

    std::shared_ptr<VelmoSingleBoxManage> boxManage() const { return m_boxManage.lock(); }
    void setBoxManage(std::weak_ptr<VelmoSingleBoxManage> manage) { m_boxManage = std::move(manage); }

private:
    void showPicture(char const* url);

    std::weak_ptr<VelmoSingleBoxManage> m_boxManage;
    std::uint64_t m_styleChange = 0;
};

} // namespace app
