#pragma once
// Reads QR Code symbols with zbar, a decoder no one here wrote, to check the
// pictures the program makes.

#include <string>
#include <vector>

#include "platform/image/picture.h"

namespace tuvexa::test {

// The data of every QR Code symbol zbar finds in the picture, in the order
// zbar reports them. Each symbol's data comes back as its raw bytes, with no
// guess at a character set and nothing said about one (an ECI) taken into
// account. Colours are read as grey levels, dark against light.
std::vector<std::string> DecodeQrCodes(const Picture& picture);

// The texts of every QR Code symbol as a phone or zbarimg reads them: zbar
// takes the character set the symbol declares, or guesses one when it
// declares none, and returns UTF-8. A UTF-8 content that comes back as other
// text is a symbol that scans wrong.
std::vector<std::string> DecodeQrTexts(const Picture& picture);

}  // namespace tuvexa::test
