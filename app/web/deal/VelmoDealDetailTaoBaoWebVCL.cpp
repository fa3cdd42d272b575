#include "app/web/deal/VelmoDealDetailTaoBaoWebVCL.h"

#include "app/web/deal/VelmoDealDetailWebModel.h"

namespace app {

void VelmoDealDetailTaoBaoWebVCL::initWithParams(base::Value const& params)
{
    VelmoDealDetailWebVCL::initWithParams(params);
    if (!needDisplayGivePoint())
        reloadUrl();
}

void VelmoDealDetailTaoBaoWebVCL::setParameters(base::Value const& params)
{
    VelmoDealDetailWebVCL::setParameters(params);
    if (!needDisplayGivePoint())
        reloadUrl();
}

void VelmoDealDetailLocalWebVCL::initWithParams(base::Value const& params)
{
    VelmoDealDetailWebVCL::initWithParams(params);
    useDetailUrl();
}

void VelmoDealDetailLocalWebVCL::setParameters(base::Value const& params)
{
    VelmoDealDetailWebVCL::setParameters(params);
    useDetailUrl();
}

void VelmoDealDetailLocalWebVCL::useDetailUrl()
{
    if (auto pageModel = dealModel())
        pageModel->setIsTaoBaoWap(false);
    reloadUrl();
}

} // namespace app
