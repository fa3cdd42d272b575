#pragma once

#include <optional>
#include <string>

namespace app {

// A position in degrees; 0, 0 when none is known.
struct Coordinate2D {
    double latitude = 0;
    double longitude = 0;
};

// What the app state's location manager (`lbsModel`) answers to its readers. The location
// manager implements it; this app starts none, so the state holds nil.
class LbsModel {
public:
    virtual ~LbsModel() = default;
    // The last position found.
    virtual Coordinate2D coordinate2D() const = 0;
    // The name of the city the last position lies in, when it is known.
    virtual std::optional<std::string> gpsAddressCityName() const { return std::nullopt; }
};

} // namespace app
