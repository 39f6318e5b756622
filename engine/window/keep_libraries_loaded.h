#pragma once

namespace engine {

// In builds with AddressSanitizer: keeps every shared library loaded so far (the GL driver, the
// X libraries and D-Bus client SDL opens) loaded until the process ends. The leak check runs at
// exit, after SDL has closed them; the driver's allocations that live as long as the process
// then point into unloaded code, unknown addresses that no suppression can name. Pinned, they
// keep their library's name and tests/lsan.supp matches them. Elsewhere it does nothing.
void KeepLibrariesLoadedForLeakCheck();

}  // namespace engine
