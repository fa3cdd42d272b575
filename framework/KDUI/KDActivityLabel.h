#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ActivityIndicator;
class Image;
class ImageView;
class Label;
}

namespace kd {

// A spinner beside a text, as one row centred in the view (the in-page loading label), or an
// animated picture above a text (the picture variant). Styles: 0 large white, 1 white, 2 grey;
// style 2 writes the text in slate grey, 0 and 1 in white. The row never runs wider than the
// screen. Main thread only.
class KDActivityLabel : public ui::View {
    BASE_CLASS(KDActivityLabel)
public:
    static std::shared_ptr<KDActivityLabel> create(ui::Rect frame, int style = 1, std::optional<std::string> text = std::nullopt);
    static std::shared_ptr<KDActivityLabel> create(int style) { return create({}, style); }
    // The picture variant: the pictures cycle every 0.8 seconds, each shown at the given size.
    static std::shared_ptr<KDActivityLabel> create(ui::Rect frame, std::vector<std::shared_ptr<ui::Image>> images,
        double imageWidth, double imageHeight, std::optional<std::string> text);
    ~KDActivityLabel() override;

    // Style 1 and no text.
    void initWithFrame(ui::Rect frame) override;
    void initWithFrame(ui::Rect frame, int style, std::optional<std::string> const& text);
    void initWithFrame(ui::Rect frame, std::vector<std::shared_ptr<ui::Image>> images, double imageWidth, double imageHeight,
        std::optional<std::string> const& text);

    // Null in the picture variant.
    std::shared_ptr<ui::ActivityIndicator> const& activityIndicator() const { return m_activityIndicator; }
    std::shared_ptr<ui::Label> const& label() const { return m_label; }
    // Null outside the picture variant.
    std::shared_ptr<ui::ImageView> const& centerImageView() const { return m_centerImageView; }

    void layoutSubviews() override;

private:
    void layoutRow();

    std::shared_ptr<ui::ActivityIndicator> m_activityIndicator;
    std::shared_ptr<ui::Label> m_label;
    std::shared_ptr<ui::ImageView> m_centerImageView;
    double m_imageWidth = 0;
    double m_imageHeight = 0;
};

} // namespace kd
