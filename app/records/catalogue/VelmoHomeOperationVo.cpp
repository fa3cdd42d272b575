/*
 * Builds a home-page operation button from its JSON object and the kind the caller passes.
 */
#include "app/records/catalogue/VelmoHomeOperationVo.h"

#include "framework/Core/Additions/KDCoderAdditions.h"

namespace app {

std::shared_ptr<VelmoHomeOperationVo> VelmoHomeOperationVo::wrapperOperationVo(base::Value const& json,
    std::int32_t buttonType)
{
    auto operation = std::make_shared<VelmoHomeOperationVo>();
    operation->primaryText = kd::optionalText(json.get("title"));
    operation->minorText = kd::optionalText(json.get("content"));
    // The picture URL "pic" goes to urlPath; the link itself is "url".
    operation->urlPath = kd::optionalText(json.get("pic"));
    operation->buttonType = buttonType;
    // Kept as the raw value, not text, so a number stays a number and JSON null stays nil.
    operation->point = json.get("point");
    operation->url = kd::optionalText(json.get("url"));
    return operation;
}

} // namespace app
