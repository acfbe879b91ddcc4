#pragma once
// Reads QR Code symbols with zbar, a decoder no one here wrote, to check the
// pictures the program makes.

#include <string>
#include <vector>

#include "platform/image/picture.h"

namespace tuvexa::test {

// The data of every QR Code symbol zbar finds in the picture, in the order
// zbar reports them. Each symbol's data comes back as its raw bytes, with no
// guess at a character set, so UTF-8 content must come back byte for byte.
// Colours are read as grey levels, dark against light.
std::vector<std::string> DecodeQrCodes(const Picture& picture);

}  // namespace tuvexa::test
