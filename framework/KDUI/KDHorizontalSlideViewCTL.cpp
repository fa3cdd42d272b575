/*
 * Compiles the one instance of the pager built on KDBaseViewCTL, which the header declares extern.
 */
#include "framework/KDUI/KDHorizontalSlideViewCTL.h"

#include "framework/KDUI/KDHorizontalSlidePagerImpl.h"

namespace kd {

template class KDHorizontalSlidePager<KDBaseViewCTL>;

} // namespace kd
