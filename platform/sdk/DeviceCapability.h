#pragma once

namespace sdk {

// Something the system says the device can or cannot do (send mail, send texts). Here it can
// until a test says otherwise. Main thread only.
class DeviceCapability {
public:
    bool isAvailable() const { return m_available; }
    void setAvailable(bool available) { m_available = available; }

private:
    bool m_available = true;
};

} // namespace sdk
