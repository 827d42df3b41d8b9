// The page's script and style (fleet/page.js, fleet/page.css), compiled in as they are written.
#pragma once

namespace dumpconfig {

extern const char kPageScript[];
extern const char kPageStyle[];

}  // namespace dumpconfig
