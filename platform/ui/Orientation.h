#pragma once

namespace ui {

// The interface orientations, numbered as the status bar reports them (landscape is 3 and 4).
enum class InterfaceOrientation { Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4 };

inline bool isLandscape(InterfaceOrientation orientation)
{
    return orientation == InterfaceOrientation::LandscapeLeft || orientation == InterfaceOrientation::LandscapeRight;
}

// Bits of a supported-orientations mask: one bit per orientation number.
namespace OrientationMask {
enum : unsigned { Portrait = 1u << 1,
    PortraitUpsideDown = 1u << 2,
    LandscapeRight = 1u << 3,
    LandscapeLeft = 1u << 4,
    Landscape = LandscapeLeft | LandscapeRight,
    AllButUpsideDown = Portrait | Landscape,
    All = AllButUpsideDown | PortraitUpsideDown };
}

inline unsigned maskFor(InterfaceOrientation orientation)
{
    return 1u << static_cast<unsigned>(orientation);
}

} // namespace ui
