// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide recorder.
#include "tests/support/HostRecorder.h"

namespace qtest {

void recordHostRequests(HostRecorder::Callback callback) {
    static HostRecorder recorder;
    // Tested before the move, which leaves the callback unspecified. The recorder is static
    // because HostServices is given its address.
    const bool installed = bool(callback);
    recorder.setCallback(std::move(callback));
    HostServices::set(installed ? &recorder : nullptr);
}

}  // namespace qtest
