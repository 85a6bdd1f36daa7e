// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/base/AppIdentity.h"

namespace engine {

namespace {

// Keeps one identity for the whole process; use() assigns over it in place, so references already
// obtained from current() show the new values.
AppIdentity& currentIdentity() {
    static AppIdentity identity{"", "engine", "ENGINE_", {}};
    return identity;
}

}  // namespace

const AppIdentity& AppIdentity::current() {
    return currentIdentity();
}

void AppIdentity::use(const AppIdentity& identity) {
    currentIdentity() = identity;
}

}  // namespace engine
