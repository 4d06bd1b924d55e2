#pragma once

#include <functional>
#include <string_view>

#include "platform/OperationContext.h"
#include "proxytest/ProxyTest.h"

namespace vorlat {

struct ProxyTestRunSetup {
    ProxyTestSetup test;
    int atOnce = 1;                          // addresses tested at the same time
    std::function<TestChoice()> readChoice;  // read afresh as every address starts
};

// Tests every line of the proxy list and writes the working ones, in list order, to
// "WorkingProxy.txt" beside it, with a snapshot "WorkingProxy.txt-save" after the 1st, 11th,
// 21st … address and the counter "i/N" in the status bar. Clears the stop flag first; once it
// is set no further address starts, and those in flight are finished and logged. With several
// at once the results are still committed in list order, so log and files are those of a run
// one at a time over the same answers. A missing list ends the run at once, silently. A page
// or result file that cannot be written throws PlatformError; "WorkingProxy.txt" is then not
// written.
void RunProxyTest(std::string_view proxyListFile, const ProxyTestRunSetup& setup,
                  const OperationContext& context);

}  // namespace vorlat
