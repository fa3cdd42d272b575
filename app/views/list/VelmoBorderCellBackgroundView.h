#pragma once

#include "framework/KDUI/KDUICellBackgroundView.h"

namespace app {

// The app's background of a grouped-list row: the fill over the whole bounds, then the row's
// outline (the shapes of KDUICellBackgroundView) stroked inside itself in light grey with small
// corners. Optional bottom variants: a plain bottom line over a repainted fill, the bottom edge
// covered in white, or a dashed line inset by hPadding in its place. Never opaque; only a new
// position asks for a redraw. The background view of a VelmoBorderCell; main thread only.
class VelmoBorderCellBackgroundView : public kd::KDUICellBackgroundView {
    BASE_CLASS(VelmoBorderCellBackgroundView)
public:
    static std::shared_ptr<VelmoBorderCellBackgroundView> create(ui::Rect frame = {}) { return make<VelmoBorderCellBackgroundView>(frame); }
    void initWithFrame(ui::Rect frame) override;

    bool needDrawDash() const { return m_needDrawDash; }
    void setNeedDrawDash(bool on) { m_needDrawDash = on; }
    bool hideBottomLine() const { return m_hideBottomLine; }
    void setHideBottomLine(bool on) { m_hideBottomLine = on; }
    double hPadding() const { return m_hPadding; }
    void setHPadding(double padding) { m_hPadding = padding; }
    bool needDrawBottomLine() const { return m_needDrawBottomLine; }
    void setNeedDrawBottomLine(bool on) { m_needDrawBottomLine = on; }

    void draw(ui::Rect rect, ui::RecordingContext& context) override;
    void drawBackgroundInContext(ui::RecordingContext& context);
    void drawBottomLine(ui::RecordingContext& context);
    void needHideBottomLine(ui::RecordingContext& context);
    void drawDashInContext(ui::RecordingContext& context);
    void drawCustomRectangle() { }

private:
    ui::Color fillColor() const;

    bool m_needDrawDash = false;
    bool m_hideBottomLine = false;
    double m_hPadding = 10;
    bool m_needDrawBottomLine = false;
};

} // namespace app
