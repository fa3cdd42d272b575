#pragma once

#include "platform/base/Value.h"

namespace httplib {
struct Request;
}

namespace standin {

class Context;

// A deal of data/deals.json as the deal API sends it (routes/DealRoutes.cpp), for the other
// route groups of the main API host.
base::Value apiDealReply(base::Value const& deal, Context& context, httplib::Request const& request);

} // namespace standin
