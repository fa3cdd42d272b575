#pragma once

namespace net {

// Points the shared cookie store and download cache at the app's sandbox, where the phone keeps
// them, so persistent cookies and permanent cached replies survive a restart: cookies in
// Library/Cookies/Cookies.json, cached replies under Library/Caches/URLCache/. Called once at
// start-up, after the sandbox root is set; loads the cookies kept by an earlier run.
void useSandboxStorage();

} // namespace net
