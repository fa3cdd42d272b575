/*
 * Registers each network class with the base class registry, every one directly under
 * base::Object. This must run before code that looks these classes up by their registered name.
 */
#include "platform/net/NetClasses.h"

#include "platform/base/ClassRegistry.h"
#include "platform/net/Certificate.h"
#include "platform/net/FormRequest.h"
#include "platform/net/Identity.h"
#include "platform/net/Reachability.h"
#include "platform/net/Request.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequestObject.h"

namespace net {

void registerNetClasses()
{
    base::registerClass<Certificate, base::Object>();
    base::registerClass<FormRequest, base::Object>();
    base::registerClass<Identity, base::Object>();
    base::registerClass<Reachability, base::Object>();
    base::registerClass<Request, base::Object>();
    base::registerClass<Url, base::Object>();
    base::registerClass<UrlRequestObject, base::Object>();
}

} // namespace net
