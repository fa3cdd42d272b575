#pragma once

#include "framework/KDUI/KDModel.h"

#include <memory>
#include <string>

namespace app {

class QNFendraService;

// The model of the my-envelopes screen (and of the balance the personal centre shows): one
// request to the envelope server's "myprize" with the list, which gives the balance
// (acountbalance, whole yuan as text) and the rows (QNMyFendraItem, in the reply's order,
// envelopes of amount "0" left out). A failed load changes nothing. Main thread only.
class QNMyFendraMdoel : public kd::KDModel {
    BASE_CLASS(QNMyFendraMdoel)
public:
    static std::shared_ptr<QNMyFendraMdoel> create() { return make<QNMyFendraMdoel>(); }

    // The parameters are not read; the completion receives nil, the failure the service's error.
    void loadItems(base::Value const& params, Completion completion, Failure failure) override;

    // The advertising id from system 6.0 on while tracking is allowed, else "".
    static std::string getFdidString();
    void wrapperFendraListObjects(base::Value const& records);
    // "yyyy-MM-dd HH:mm:ss" to "yyyy-MM-dd" / "yyyy.MM.dd" in the device's time zone; "" when
    // the text is no such time.
    static std::string getStartTimeString(std::string const& time);
    static std::string getEndTimeString(std::string const& time);

    std::string const& acountbalance() const { return m_acountbalance; }
    void setAcountbalance(std::string balance) { m_acountbalance = std::move(balance); }
    std::shared_ptr<QNFendraService> const& fendraService() const { return m_fendraService; }
    void setFendraService(std::shared_ptr<QNFendraService> service) { m_fendraService = std::move(service); }

private:
    std::string m_acountbalance;
    std::shared_ptr<QNFendraService> m_fendraService;
};

} // namespace app
