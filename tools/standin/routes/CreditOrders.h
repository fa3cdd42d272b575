#pragma once

#include <string>

namespace standin {

class Context;

// The credits orders made on the stand-in, newest first, as the H5 order list shows them: an
// HTML list of each order's product, variant, count, number, amount paid, state and receiver.
std::string creditOrderListHtml(Context& context);

} // namespace standin
