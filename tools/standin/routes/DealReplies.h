#pragma once

#include "platform/base/Value.h"

#include <vector>

namespace httplib {
struct Request;
struct Response;
}

namespace standin {

class Context;

// A deal of data/deals.json as the deal API sends it (routes/DealRoutes.cpp), for the other
// route groups of the main API host.
base::Value apiDealReply(base::Value const& deal, Context& context, httplib::Request const& request);
// The deals of data/deals.json with these ids, in this order, as the deal API sends them; ids the
// catalogue lacks are left out.
base::Array apiDealsReply(std::vector<long long> const& ids, Context& context, httplib::Request const& request);
// One page of a list ("page" from 1, "per_page" or "pageset", 20 by default) as {"meta", "objects"}.
void replyPage(httplib::Response& response, base::Array const& all, httplib::Request const& request);

} // namespace standin
