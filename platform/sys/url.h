#pragma once
// Opening a web address in the desktop's browser.

#include <string>
#include <string_view>

namespace tuvexa {

// True for an http:// or https:// address with a host and without blanks or
// control characters.
bool IsWebAddress(std::string_view address);

// Runs the desktop's opener ("xdg-open") with the address as its one argument,
// directly (never through a shell), and returns without waiting for it. Only
// web addresses are opened; false when the address is refused or the opener
// could not be started.
bool OpenWebAddress(const std::string& address);

// The program run to open addresses (tests point it at a program of their own).
void SetWebAddressOpener(const std::string& program);

}  // namespace tuvexa
