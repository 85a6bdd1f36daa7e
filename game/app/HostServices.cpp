// SPDX-License-Identifier: GPL-3.0-or-later
// The one current host.
#include "game/app/HostServices.h"

namespace {

HostServices* current = nullptr;

}  // namespace

void HostServices::set(HostServices* services) {
    current = services;
}

HostServices* HostServices::get() {
    return current;
}
