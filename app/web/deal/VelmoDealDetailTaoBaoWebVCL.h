#pragma once

#include "app/web/deal/VelmoDealDetailWebVCL.h"

namespace app {

// The deal page on the deal's marketplace wap page. The URL is prepared with the parameters,
// unless the give-points popup comes first; then it is prepared when the page appears.
class VelmoDealDetailTaoBaoWebVCL : public VelmoDealDetailWebVCL {
    BASE_CLASS(VelmoDealDetailTaoBaoWebVCL)
public:
    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;
};

// The deal page on the deal's own detail page (its detailUrl), prepared with the parameters.
class VelmoDealDetailLocalWebVCL : public VelmoDealDetailWebVCL {
    BASE_CLASS(VelmoDealDetailLocalWebVCL)
public:
    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;

private:
    void useDetailUrl();
};

} // namespace app
