#pragma once

namespace standin {

// The source tree's folders that programs run from the build tree read: the servers' sample data
// and the app's resources. Compiled into their own small file, so that no other compile line
// names the checkout's folder and a compiler cache serves a clone in another one.
char const* checkoutDataDir();
char const* checkoutResourcesDir();

} // namespace standin
